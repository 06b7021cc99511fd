#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "logic/bundle/bundle_facts.h"
#include "logic/bundle/bundle_inspection.h"
#include "logic/release/archive.h"
#include "logic/release/release_texts.h"
#include "logic/settings/settings_file.h"
#include "logic/signature/signature_scheme.h"
#include "util/files.h"

// The road of a release, which the windows and the command line share. A plan is made from what the
// bundle says of itself and from settings given explicitly; it holds every path and value of the release
// and offers its steps in order: the Info.plist text and its check, the archive, its signature checked
// with the application's public key, the two feeds and the release-notes page. A front end decides only
// how to ask and what to show: steps return outcomes, and release_messages.h words them.
namespace release {

struct ReleaseSettings {
    QString root;        // the root URL in use
    QString nickname;    // its nickname, for the release-notes page
    QString folderName;  // the release's folder under the root; none when empty
    // The Sparkle folder that holds the signing script and the private key, ending with "/"; empty when
    // unknown.
    QString sparkleFolder;
    std::optional<QString> linuxVersion;    // the Mac version when absent
    std::optional<QString> windowsVersion;  // the Mac version when absent
    int language = 0;                       // of the texts the steps word themselves
    QDateTime releaseDate;                  // of the feeds; when unset, the clock's at the plan's making
    const signature::Scheme* scheme = &signature::Dsa();
    // The signatures chosen; a bundle that names an EdDSA public key is signed with EdDSA whatever this
    // says.
    settings::Signatures signatures = settings::Signatures::kDsa;
    // The EdDSA private key given for the run (a key file's text), in place of the Sparkle folder's; it is
    // used and never copied.
    std::optional<QByteArray> edPrivateKey;
};

// Whether the EdDSA key can sign for the bundle, checked before anything is written.
struct EdKeyCheck {
    signature::PrivateKeyProblem problem = signature::PrivateKeyProblem::kNone;
    bool mismatch = false;  // its public half is not the bundle's SUPublicEDKey
    bool Ready() const { return problem == signature::PrivateKeyProblem::kNone && !mismatch; }
};

// How signing the release archive went.
struct SigningOutcome {
    QString signature;  // for the first feed; the script's, unless the in-process one verified
    bool verified = false;
    bool signedInProcess = false;
    // Set when the script's signature failed and the private key could not sign in-process either.
    signature::PrivateKeyProblem keyProblem = signature::PrivateKeyProblem::kNone;
};

// Runs the signing command; its standard output when the command succeeded, nothing when it failed.
using SigningScriptRunner = std::function<std::optional<QString>(const QString& command)>;

class ReleasePlan {
public:
    ReleasePlan(bundle::BundleFacts bundle, ReleaseSettings settings);

    const bundle::BundleFacts& Bundle() const { return bundle_; }
    const ReleaseSettings& Settings() const { return settings_; }
    const signature::Scheme& Scheme() const { return *settings_.scheme; }

    // --- Paths ---
    QString InfoPlistPath() const { return bundle_.infoPlistPath; }
    QString ArchivePath() const;
    QString FirstFeedPath() const;
    QString SecondFeedPath() const;
    QString ReleaseNotesPath() const;
    QString PrivateKeyPath() const;  // empty when the Sparkle folder is unknown
    QString PublicKeyPath() const;   // the key the application carries
    QString SigningScriptPath() const;
    // The first release file whose name is longer than a file system's names may be (255 bytes); empty
    // when every one fits. A release that could not write all its files is refused before it writes any.
    QString FileNameTooLong() const;
    // The EdDSA private key's file in the Sparkle folder (empty when it is unknown), or the name of the key
    // given for the run.
    QString EdPrivateKeyPath() const;

    // --- Signatures ---
    bool SignsWithDsa() const { return settings_.signatures != settings::Signatures::kEdDsa; }
    bool SignsWithEdDsa() const;
    // The SUPublicEDKey that the bundle's Info.plist holds; empty when none.
    QString BundleEdPublicKey() const;
    EdKeyCheck CheckEdKey() const;

    // --- Values ---
    // The placeholder values that come from the addresses and the date; the length is the archive's, once
    // made.
    FeedValues Values() const { return values_; }
    QDateTime ReleaseDate() const { return releaseDate_; }
    // "Linux version:…/Mac version:…/Windows version:…"
    QString AllVersions() const;

    // --- Steps ---
    // The Info.plist entries of the signatures in use that the release puts in: the DSA key-file entry when
    // DSA signs, SUPublicEDKey with the EdDSA key's public half when EdDSA signs and the bundle names none
    // yet (edPublicKeyToCome stands for it when the key cannot be read, as in a dry run before it is made).
    // An entry the bundle has already stays as it is.
    std::vector<bundle::SparkleEntry> InfoPlistEntries(const QString& edPublicKeyToCome = {}) const;
    // The public key entries in use, each of which the Info.plist must hold once.
    QStringList InfoPlistKeys() const;
    // The Info.plist text that the release saves into the bundle: the feed and public-key entries put in.
    QString InfoPlistText(const QString& edPublicKeyToCome = {}) const;
    // Whether a strict reader finds the feed address and every entry in use, once each, in text: a text
    // failing this is never saved.
    bool InfoPlistIsSound(const QString& text) const;
    // Said instead of saving a text that is not sound.
    QString InfoPlistNotSoundMessage() const;
    // Archives the bundle under a temporary name beside the release archive and stages it in release under
    // the release archive's name, which keeps the earlier archive until release is committed: a release
    // whose signature fails leaves the published one as it was. The outcome's path is the new archive,
    // its length the new archive's. onProgress is called from time to time while the archiver works, on
    // the calling thread.
    ArchiveOutcome MakeArchive(files::StagedFiles& release,
                               const ArchiveProgressCallback& onProgress = {}) const;
    // Signs the archive that MakeArchive made with the user's script and checks the signature with the
    // application's public key. The script of the framework's 1.x releases prints an empty line on current
    // OpenSSL versions: when its signature does not verify, the archive is signed in-process the same way
    // and that signature checked.
    SigningOutcome SignArchive(const ArchiveOutcome& archive, const SigningScriptRunner& runScript) const;
    // The release texts, from the templates given (the program's own by default). length is the archive's.
    // The first feed's sparkle:version is the bundle's CFBundleVersion as it stands: the installed copy
    // compares its own with it.
    QString FirstFeed(const QString& length, const QString& signature,
                      const QString& feedTemplate = {}) const;
    // Signs the archive in process with the EdDSA key and checks the signature against the bundle's
    // SUPublicEDKey (that of the key when the bundle names none yet).
    SigningOutcome SignArchiveEdDsa(const ArchiveOutcome& archive) const;
    // The first feed of the signatures chosen: DSA's alone as FirstFeed gives it, EdDSA's alone, or both in
    // the one enclosure.
    QString FirstFeedSigned(const QString& length, const QString& dsaSignature, const QString& edSignature,
                            const QString& feedTemplate = {}) const;
    QString SecondFeed(const QString& length, const QString& feedTemplate = {}) const;
    // allVersions as AllVersions() gives it, or as the windows asked for it.
    QString ReleaseNotes(const QString& allVersions, const QString& pageTemplate = {}) const;

private:
    bundle::BundleFacts bundle_;
    ReleaseSettings settings_;
    QDateTime releaseDate_;
    FeedValues values_;
    // The EdDSA private key's text; nothing, with the reason, when it cannot be read.
    std::optional<QByteArray> EdPrivateKey(signature::PrivateKeyProblem* problem) const;
};

// The public key entry that reading a bundle takes out of its Info.plist text for the release to put back
// once: DSA's, unless EdDSA alone signs (a DSA entry then stays as the bundle has it).
QString ReplacedKeyEntry(settings::Signatures signatures);

// "Linux version:<linux>/Mac version:<mac>/Windows version:<windows>", as the release-notes page shows.
QString AllVersionsText(const QString& linuxVersion, const QString& macVersion,
                        const QString& windowsVersion);

// The command line that, in the release folder, signs the archive with the signing script and the private
// key; every path is escaped for the shell.
QString SigningCommand(const QString& releaseFolder, const QString& script, const QString& archive,
                       const QString& privateKey);

// The signature in the signing script's output: the text without its line end.
QString SignatureFromOutput(const QString& output);

}  // namespace release
