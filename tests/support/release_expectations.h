#pragma once

#include <QString>

class MW;

// The release texts of "My App" 1.2.0 published in the folder "MyApp" under the root "mySite/", as the
// program must generate them (the files of tests/fixtures/release, byte for byte; the feeds dated by a
// ManualClock at its default start), and the state of the controls that the release switches on and off.
namespace expected {

inline const QString kAllVersions =
    QStringLiteral("Linux version:1.2.0/Mac version:1.2.0/Windows version:1.2.0");

QString FirstFeed(const QString& length, const QString& signature);
QString SecondFeed(const QString& length);
QString ReleaseNotesPage(const QString& updateSource, const QString& nickName);

struct Controls {
    bool changeRoot, folderName, update, save;
    bool operator==(const Controls&) const = default;
};
Controls ControlStates(const MW& mw);

// Checks the signature with the openssl command, independently of the program's own check: DSA over
// the SHA-1 digest of the archive. workFolder receives the command's files.
bool SignatureVerifies(const QString& archive, const QString& signatureBase64, const QString& publicKey,
                       const QString& workFolder);
// The same for ed25519 over the archive's bytes, with the public key as SUPublicEDKey holds it (base64).
bool EdSignatureVerifies(const QString& archive, const QString& signatureBase64,
                         const QString& publicKeyBase64, const QString& workFolder);

}  // namespace expected
