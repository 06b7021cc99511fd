/*
 * Builds the expected release texts from the golden files under tests/fixtures/release by filling
 * in the markers that change from run to run. It also reads which release controls of the main
 * window are enabled, and checks archive signatures with the external openssl command, apart from
 * the program's own check. Golden is the shared loader, and each feed or page function only names
 * its file and markers. The signature checkers write their input files into workFolder and run
 * openssl on them, so that folder must already exist and be writable.
 */
#include "support/release_expectations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <initializer_list>
#include <utility>

#include "support/bundle_fixture.h"
#include "ui/main_window/main_window.h"

namespace expected {

namespace {

// An expected file of tests/fixtures/release, with its markers replaced by the values of the run.
QString Golden(const char* name, std::initializer_list<std::pair<const char*, QString>> values) {
    // TEST_SOURCE_DIR is a string literal, so it joins the folder path by concatenation; the name
    // is then appended as a QString.
    QFile file(QStringLiteral(TEST_SOURCE_DIR "/fixtures/release/") + name);
    // A missing file fails the case but still returns an empty text, so the comparison that
    // follows fails too instead of crashing.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing expected file " << name;
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    // Every occurrence of each marker is replaced, in list order; a value that itself contained a
    // later marker would be replaced again.
    for (const auto& [marker, value] : values) text.replace(QLatin1String(marker), value);
    return text;
}

}  // namespace

QString FirstFeed(const QString& length, const QString& signature) {
    return Golden("XMy_App.xml", {{"@LENGTH@", length}, {"@SIGNATURE@", signature}});
}

QString SecondFeed(const QString& length) { return Golden("My_App.xml", {{"@LENGTH@", length}}); }

QString ReleaseNotesPage(const QString& updateSource, const QString& nickName) {
    return Golden("DescriptionMy_App.html", {{"@UPDATE_SOURCE@", updateSource}, {"@NICKNAME@", nickName}});
}

// The four flags are taken in the field order of Controls, so a failure prints them as changeRoot,
// folderName, update, save.
Controls ControlStates(const MW& mw) {
    return {mw.PBChangeMainUrl->isEnabled(), mw.EFFolderName->isEnabled(), mw.PBUpdate->isEnabled(),
            mw.PBSave->isEnabled()};
}

bool SignatureVerifies(const QString& archive, const QString& signatureBase64, const QString& publicKey,
                       const QString& workFolder) {
    // The base64 signature is decoded to its raw bytes, the form that the -signature option reads
    // from a file.
    fixture::WriteFile(workFolder + "signature.der", QByteArray::fromBase64(signatureBase64.toLatin1()));
    QProcess digest;
    // -binary writes the raw SHA-1 digest of the archive, which becomes digest.bin; failing to run
    // or a nonzero exit counts as not verifying.
    digest.start("openssl", {"dgst", "-sha1", "-binary", archive});
    if (!digest.waitForFinished(-1) || digest.exitCode() != 0) return false;
    fixture::WriteFile(workFolder + "digest.bin", digest.readAllStandardOutput());
    QProcess verify;
    // openssl dgst hashes digest.bin again before checking, so the signature verifies only if it
    // was made over the SHA-1 of the archive's digest.
    verify.start("openssl", {"dgst", "-sha1", "-verify", publicKey, "-signature",
                             workFolder + "signature.der", workFolder + "digest.bin"});
    return verify.waitForFinished(-1) && verify.exitCode() == 0;
}

bool EdSignatureVerifies(const QString& archive, const QString& signatureBase64,
                         const QString& publicKeyBase64, const QString& workFolder) {
    // The public key in the SubjectPublicKeyInfo form that the openssl command reads: a fixed prefix
    // for ed25519, then the key's 32 bytes.
    const QByteArray info =
        QByteArray::fromHex("302a300506032b6570032100") + QByteArray::fromBase64(publicKeyBase64.toLatin1());
    // The 12-byte prefix plus 32 key bytes make 44 bytes, which base64 turns into one 60-character
    // PEM line.
    fixture::WriteFile(workFolder + "ed_public.pem",
                       "-----BEGIN PUBLIC KEY-----\n" + info.toBase64() + "\n-----END PUBLIC KEY-----\n");
    fixture::WriteFile(workFolder + "ed_signature.bin", QByteArray::fromBase64(signatureBase64.toLatin1()));
    QProcess verify;
    // -rawin makes pkeyutl check the signature against the archive's own bytes rather than a
    // digest of them.
    verify.start("openssl", {"pkeyutl", "-verify", "-pubin", "-inkey", workFolder + "ed_public.pem", "-rawin",
                             "-in", archive, "-sigfile", workFolder + "ed_signature.bin"});
    // Here the exit status is checked as well, so a crashed openssl counts as not verifying.
    return verify.waitForFinished(-1) && verify.exitStatus() == QProcess::NormalExit &&
           verify.exitCode() == 0;
}

}  // namespace expected
