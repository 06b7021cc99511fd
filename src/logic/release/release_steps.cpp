/*
 * Turns a bundle folder into the facts, texts, file names and signing step of a release.
 * InspectBundle reads Info.plist once and strips any SUFeedURL and SUPublicDSAKeyFile entries, so
 * that ReleaseInfoPlist can put them back exactly once. The name helpers and SigningFor build
 * every release path from prgNameSS and version. SignArchive runs on the Signing that SigningFor
 * builds and falls back to in-process DSA signing when the script's signature does not verify. No
 * state is shared: each result is passed on by the caller.
 */
#include "logic/release/release_steps.h"

#include <QFileInfo>

#include "logic/bundle/bundle_inspection.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/release/dsa_signature.h"
#include "logic/selfupdate/sparkle_module.h"
#include "util/text_functions.h"

namespace release {

BundleFacts InspectBundle(const QString& bundlePath) {
    BundleFacts facts;
    facts.bundleFolder = bundlePath;
    // The "/" is added only when the path is an existing folder; the paths below are joined to
    // bundleFolder by plain concatenation.
    if (!facts.bundleFolder.endsWith('/') && QFileInfo(facts.bundleFolder).isDir()) facts.bundleFolder += '/';
    facts.releaseFolder = bundle::ReleaseFolderOf(facts.bundleFolder);
    facts.infoPlistPath = facts.bundleFolder + "Contents/Info.plist";
    const QString displayName = bundle::DisplayName(facts.bundleFolder);

    const std::optional<bundle::InfoPlist> info = bundle::ReadInfoPlist(facts.bundleFolder, &facts.problem);
    // A read problem wins; the name is checked only when reading reported none, so problem holds
    // at most one reason.
    if (facts.problem.isEmpty()) facts.problem = bundle::NameProblem(displayName);
    // Without a dictionary, readable stays false and the name, version and text stay empty, while
    // the paths above are already set.
    if (!info) return facts;
    facts.readable = true;
    bool hasFeedKey = false;
    bool hasKeyFileKey = false;
    // Keys and the package type compare without regard to case; a later CFBundleVersion overwrites
    // an earlier one.
    for (const auto& [key, value] : info->entries) {
        if (text::SameText(key, "CFBundlePackageType") && text::SameText(value, "APPL")) {
            facts.isApplication = true;
        } else if (text::SameText(key, "CFBundleVersion")) {
            facts.hasVersion = true;
            facts.version = bundle::VersionFromBundleVersion(value);
        } else if (text::SameText(key, "SUFeedURL")) {
            hasFeedKey = true;
        } else if (text::SameText(key, "SUPublicDSAKeyFile")) {
            hasKeyFileKey = true;
        }
    }

    facts.prgName = bundle::ProgramName(displayName);
    // prgNameSS differs only in blanks: "My App" gives "My_App", the base of every release file
    // name.
    facts.prgNameSS = facts.prgName;
    facts.prgNameSS.replace(' ', '_');
    facts.plistText = info->text;
    // Each entry is removed only when the dictionary had it, so a text without them is kept
    // unchanged.
    if (hasFeedKey) facts.plistText = bundle::RemoveEntry(facts.plistText, "SUFeedURL");
    if (hasKeyFileKey) facts.plistText = bundle::RemoveEntry(facts.plistText, "SUPublicDSAKeyFile");
    return facts;
}

QString ReleaseInfoPlist(const QString& plistText, const QString& feedAddress) {
    // The entries are first inserted into the text; the rebuilt dictionary replaces that result
    // only when the inserted text lacks them and the rebuild has them. An empty insertion is
    // returned as it is.
    QString text = bundle::InsertSparkleEntries(plistText, TamselBasic::StrPlistKey, feedAddress);
    if (!text.isEmpty() && !bundle::HasSparkleEntries(text, feedAddress)) {
        const QString rebuilt = bundle::RebuiltWithSparkleEntries(plistText, feedAddress);
        if (bundle::HasSparkleEntries(rebuilt, feedAddress)) text = rebuilt;
    }
    return text;
}

QString AllVersionsText(const QString& linuxVersion, const QString& macVersion,
                        const QString& windowsVersion) {
    return "Linux version:" + linuxVersion + "/" + "Mac version:" + macVersion +
           "/Windows version:" + windowsVersion;
}

// "My_App" and "1.2" give "My_App_1.2.zip"; the feeds are "XMy_App.xml" and "My_App.xml", the page
// "DescriptionMy_App.html".
QString ArchiveFileName(const QString& prgNameSS, const QString& version) {
    return prgNameSS + "_" + version + ".zip";
}
QString FirstFeedFileName(const QString& prgNameSS) { return "X" + prgNameSS + ".xml"; }
QString SecondFeedFileName(const QString& prgNameSS) { return prgNameSS + ".xml"; }
QString ReleaseNotesFileName(const QString& prgNameSS) { return "Description" + prgNameSS + ".html"; }

QString ArchiveFailedText(const QString& failure) {
    QString message = SparkleModule::StrErrorInCompression;
    // The line end and the archiver's words are added only when it gave some.
    if (!failure.isEmpty()) message += text::kLineEnd + failure;
    return message;
}

Signing SigningFor(const QString& bundleFolder, const QString& releaseFolder, const QString& prgNameSS,
                   const QString& version, const QString& sparkleFolder) {
    Signing signing;
    signing.archive = releaseFolder + ArchiveFileName(prgNameSS, version);
    // Without a Sparkle folder the private key and the script stay empty, and SigningCommand gets
    // empty paths.
    if (!sparkleFolder.isEmpty()) signing.privateKey = sparkleFolder + "dsa_priv.pem";
    const QString script = sparkleFolder.isEmpty() ? QString() : sparkleFolder + "sign_update.rb";
    signing.command = SigningCommand(releaseFolder, script, signing.archive, signing.privateKey);
    if (!bundleFolder.isEmpty()) {
        // Unlike BundleFacts.bundleFolder, the folder given here may lack its "/".
        const QString bundle = bundleFolder.endsWith('/') ? bundleFolder : bundleFolder + '/';
        signing.publicKey = bundle + "Contents/Resources/dsa_pub.pem";
    }
    return signing;
}

// Exactly one trailing character goes: "abc\n" gives "abc"; empty output stays empty.
QString SignatureFromOutput(const QString& output) { return output.chopped(output.isEmpty() ? 0 : 1); }

SigningOutcome SignArchive(const Signing& signing, const SigningScriptRunner& runScript) {
    SigningOutcome outcome;
    // A failed command leaves the signature empty, which the check below then rejects.
    if (const std::optional<QString> output = runScript(signing.command))
        outcome.signature = SignatureFromOutput(*output);

    // Without a public key nothing can be checked: the script's signature is returned unverified
    // and no fallback is tried.
    if (signing.publicKey.isEmpty()) return outcome;
    if (VerifyDsaSignature(signing.archive, outcome.signature, signing.publicKey)) {
        outcome.verified = true;
        return outcome;
    }
    // No in-process fallback without the archive file on disk.
    if (!QFileInfo(signing.archive).isFile()) return outcome;

    const DsaSigning own = SignFileWithDsa(signing.archive, signing.privateKey);
    // The key's problem is reported and the script's unverified signature kept.
    if (own.keyProblem != PrivateKeyProblem::kNone) {
        outcome.keyProblem = own.keyProblem;
        return outcome;
    }
    // The in-process signature replaces the script's only when it verifies; otherwise verified and
    // signedInProcess stay false.
    if (VerifyDsaSignature(signing.archive, own.signature, signing.publicKey)) {
        outcome.signature = own.signature;
        outcome.verified = true;
        outcome.signedInProcess = true;
    }
    return outcome;
}

}  // namespace release
