#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "logic/release/dsa_keys.h"

// The pieces of a release that the windows and the command line share: what a bundle says about itself,
// the Info.plist text with the feed entries, the file names of the release, and the signing step.
namespace release {

// What the release needs to know of a bundle, read from its Info dictionary.
struct BundleFacts {
    QString bundleFolder;   // the bundle, ending with "/"
    QString releaseFolder;  // the folder that holds the bundle, ending with "/"
    QString infoPlistPath;  // Contents/Info.plist
    bool readable = false;  // the Info dictionary could be read
    // Why the bundle is refused before its dictionary is looked at: an Info.plist too large or too
    // complex to read, or a name that cannot go into the release files; empty when there is none.
    QString problem;
    bool isApplication = false;
    QString prgName;          // the display name up to ".app"
    QString prgNameSS;        // the same with blanks made "_"
    bool hasVersion = false;  // the dictionary has a CFBundleVersion
    QString version;          // from CFBundleVersion
    // The Info.plist text without the feed and public-key entries it may hold already.
    QString plistText;
};

// Reads the bundle at bundlePath (a folder; a trailing "/" is added when missing).
BundleFacts InspectBundle(const QString& bundlePath);

// The Info.plist text that the release saves into the bundle: the entries of the feed at feedAddress and
// of the public key after the first "<dict>"; where the text's layout misleads that insertion (an entry
// commented out, a "<dict >"), the parsed dictionary rebuilt with them.
QString ReleaseInfoPlist(const QString& plistText, const QString& feedAddress);

// "Linux version:<linux>/Mac version:<mac>/Windows version:<windows>", as the release-notes page shows.
QString AllVersionsText(const QString& linuxVersion, const QString& macVersion,
                        const QString& windowsVersion);

// The names of the release files in the release folder.
QString ArchiveFileName(const QString& prgNameSS, const QString& version);
QString FirstFeedFileName(const QString& prgNameSS);
QString SecondFeedFileName(const QString& prgNameSS);
QString ReleaseNotesFileName(const QString& prgNameSS);

// Says that no archive was made, and why when the archiver said so.
QString ArchiveFailedText(const QString& failure);

// How the release archive is signed and checked.
struct Signing {
    QString command;     // runs the Sparkle folder's signing script in the release folder
    QString archive;     // the released archive
    QString privateKey;  // empty when the Sparkle folder is unknown
    QString publicKey;   // the key the application carries; empty without a bundle
};

// The private key stays in the Sparkle folder (sparkleFolder, ending with "/", empty when unknown), out of
// the release folder that gets published.
Signing SigningFor(const QString& bundleFolder, const QString& releaseFolder, const QString& prgNameSS,
                   const QString& version, const QString& sparkleFolder);

// The signature in the signing script's output: the text without its line end.
QString SignatureFromOutput(const QString& output);

// What signing the release archive came to.
struct SigningOutcome {
    QString signature;  // for the first feed; the script's, unless the in-process one verified
    bool verified = false;
    bool signedInProcess = false;
    // Set when the script's signature failed and the private key could not sign in-process either.
    PrivateKeyProblem keyProblem = PrivateKeyProblem::kNone;
};

// Runs the signing command; its standard output when the command succeeded, nothing when it failed.
using SigningScriptRunner = std::function<std::optional<QString>(const QString& command)>;

// Signs the archive with the user's script, and checks the signature with the application's public key.
// The script of the framework's 1.x releases prints an empty line on current OpenSSL versions: when its
// signature does not verify, the archive is signed in-process the same way and that signature checked.
SigningOutcome SignArchive(const Signing& signing, const SigningScriptRunner& runScript);

}  // namespace release
