/*
 * Holds what one release needs from the inspected bundle and the settings. It derives the
 * release's file paths, Info.plist entries, feeds and release notes, and makes and signs the
 * archive. The constructor fixes the release date and feed values once; every other method is
 * const and reads them. MakeArchive compresses the bundle while hashing what it writes.
 * SignArchive (DSA, by script and then in process) or SignArchiveEdDsa uses those digests, and
 * their signatures and the archive length go into FirstFeedSigned. SignsWithEdDsa and SignsWithDsa
 * choose the schemes.
 */
#include "logic/release/release_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

#include "logic/bundle/bundle_inspection.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_templates.h"
#include "platform/shell.h"
#include "platform/timer.h"

namespace release {

namespace {

// The name the archive is linked under in the signing script's private folder.
const QString kLinkedArchive = QStringLiteral("archive.zip");

}  // namespace

// A release date not set in the settings becomes the current time, read once here so every text of
// this release shows the same date.
ReleasePlan::ReleasePlan(bundle::BundleFacts bundle, ReleaseSettings settings)
    : bundle_(std::move(bundle)),
      settings_(std::move(settings)),
      releaseDate_(settings_.releaseDate.isValid() ? settings_.releaseDate
                                                   : platform::Timers().CurrentDateTime()) {
    // The feed values are computed once from the folder name and root held in this plan's copy of
    // the settings.
    const QString base = ReleaseBaseAddress(TamselBasic::StrPlistPath, settings_.folderName, settings_.root);
    values_ = FeedValuesFor(base, bundle_.prgNameSS, bundle_.version);
    values_.publicationDate = PublicationDate(releaseDate_);
}

QString ReleasePlan::ArchivePath() const {
    // releaseFolder is used as a prefix with no separator added, so it must end with one: "/r/",
    // App and 1.2 give /r/App_1.2.zip, /r/XApp.xml, /r/App.xml and /r/DescriptionApp.html for the
    // four release files.
    return bundle_.releaseFolder + bundle_.prgNameSS + "_" + bundle_.version + ".zip";
}
QString ReleasePlan::FirstFeedPath() const {
    return bundle_.releaseFolder + "X" + bundle_.prgNameSS + ".xml";
}
QString ReleasePlan::SecondFeedPath() const { return bundle_.releaseFolder + bundle_.prgNameSS + ".xml"; }
QString ReleasePlan::ReleaseNotesPath() const {
    return bundle_.releaseFolder + "Description" + bundle_.prgNameSS + ".html";
}

QString ReleasePlan::PrivateKeyPath() const {
    // The private key stays in the Sparkle folder, out of the release folder that gets published.
    if (settings_.sparkleFolder.isEmpty()) return {};
    return settings_.sparkleFolder + Scheme().PrivateKeyFileName();
}

QString ReleasePlan::PublicKeyPath() const {
    return bundle_.bundleFolder + "Contents/Resources/" + Scheme().PublicKeyFileName();
}

QString ReleasePlan::SigningScriptPath() const {
    if (settings_.sparkleFolder.isEmpty()) return {};
    return settings_.sparkleFolder + install::kSigningScript;
}

QString ReleasePlan::FileNameTooLong() const {
    constexpr qsizetype kLongestName = 255;  // NAME_MAX of the common file systems, in bytes
    for (const QString& path : {ArchivePath(), FirstFeedPath(), SecondFeedPath(), ReleaseNotesPath()}) {
        const QString name = QFileInfo(path).fileName();
        // The length is counted in bytes as QFile::encodeName gives them, not in characters. With
        // a 248-byte prgNameSS, the archive name with "_1.2.zip" reaches 256 bytes and is
        // returned. The first name over the limit is returned; if no name is over it, the result
        // is empty.
        if (QFile::encodeName(name).size() > kLongestName) return name;
    }
    return {};
}

QString ReleasePlan::EdPrivateKeyPath() const {
    if (settings_.sparkleFolder.isEmpty()) return {};
    return settings_.sparkleFolder + signature::EdDsa().PrivateKeyFileName();
}

bool ReleasePlan::SignsWithEdDsa() const {
    // EdDSA is used unless the settings ask for DSA only and the bundle names no EdDSA public key;
    // a bundle that already names one is still signed for it.
    return settings_.signatures != settings::Signatures::kDsa || !BundleEdPublicKey().isEmpty();
}

QString ReleasePlan::BundleEdPublicKey() const {
    // Read as the framework reads it: an entry in a comment names no key.
    return bundle::StringEntry(bundle_.plistText, signature::EdDsa().InfoPlistKey());
}

std::optional<QByteArray> ReleasePlan::EdPrivateKey(signature::PrivateKeyProblem* problem) const {
    // A key held in the settings wins over the key file and counts as sound; problem must point to
    // a variable, since it is written here.
    if (settings_.edPrivateKey) {
        *problem = signature::PrivateKeyProblem::kNone;
        return settings_.edPrivateKey;
    }
    return signature::ReadKeyFile(EdPrivateKeyPath(), problem);
}

EdKeyCheck ReleasePlan::CheckEdKey() const {
    EdKeyCheck check;
    const std::optional<QByteArray> key = EdPrivateKey(&check.problem);
    if (!key) return check;
    check.problem = signature::EdDsa().CheckPrivateKeyText(*key);
    const QString named = BundleEdPublicKey();
    // A mismatch is reported only for a sound key and a bundle that names a public key; with no
    // key named, there is nothing to compare.
    check.mismatch = check.problem == signature::PrivateKeyProblem::kNone && !named.isEmpty() &&
                     signature::EdDsa().PublicKeyOf(*key) != named.toLatin1();
    return check;
}

SigningOutcome ReleasePlan::SignArchiveEdDsa(const ArchiveOutcome& made) const {
    SigningOutcome outcome;
    const std::optional<QByteArray> key = EdPrivateKey(&outcome.keyProblem);
    if (!key) return outcome;
    const signature::Scheme& scheme = signature::EdDsa();
    // The bundle's public key is preferred, so the check after signing is against the key users
    // already hold; without one, the key derived from the private key is used.
    QByteArray publicKey = BundleEdPublicKey().toLatin1();
    if (publicKey.isEmpty()) publicKey = scheme.PublicKeyOf(*key);
    // The digests taken while the archive was written are passed along with the archive path.
    const signature::FileSigning signing =
        scheme.SignAndVerify(made.path, *key, publicKey, made.written.get());
    outcome.keyProblem = signing.keyProblem;
    // An empty signature leaves verified false, with keyProblem set to what SignAndVerify
    // reported.
    if (!signing.signature.isEmpty()) {
        outcome.signature = signing.signature;
        outcome.verified = true;
        outcome.signedInProcess = true;
    }
    return outcome;
}

QString ReleasePlan::FirstFeedSigned(const QString& length, const QString& dsaSignature,
                                     const QString& edSignature, const QString& feedTemplate) const {
    // There are three cases. DSA only fills the template with the DSA signature. EdDSA only
    // renames the template's signature attribute to EdDSA's and fills it with the EdDSA signature.
    // Both fills the DSA signature, then inserts the EdDSA attribute right after it.
    if (!SignsWithEdDsa()) return FirstFeed(length, dsaSignature, feedTemplate);
    const signature::Scheme& ed = signature::EdDsa();
    if (!SignsWithDsa()) {
        // The template's attribute of the signature becomes EdDSA's.
        QString edTemplate = feedTemplate.isNull() ? FirstFeedTemplate(Scheme()) : feedTemplate;
        // Only the attribute name followed by '=' is replaced, so the name elsewhere in the
        // template is left as it is.
        edTemplate.replace(Scheme().FeedAttribute() + "=", ed.FeedAttribute() + "=");
        return FirstFeed(length, edSignature, edTemplate);
    }
    // Both attributes in the one enclosure, DSA's first as the framework's 1.x feeds have it.
    QString feed = FirstFeed(length, dsaSignature, feedTemplate);
    const QString dsaAttribute = Scheme().FeedAttribute() + "=\"" + dsaSignature + "\"";
    // The DSA attribute is found by its full text, signature included; if the feed does not
    // contain it, the feed is returned with the DSA signature alone.
    const qsizetype at = feed.indexOf(dsaAttribute);
    if (at >= 0)
        feed.insert(at + dsaAttribute.size(),
                    "\r            " + ed.FeedAttribute() + "=\"" + edSignature + "\"");
    return feed;
}

QString ReleasePlan::AllVersions() const {
    const QString& mac = bundle_.version;
    // An unset Linux or Windows version takes the Mac version: Mac 2.0, no Linux and Windows 1.9
    // give "Linux version:2.0/Mac version:2.0/Windows version:1.9".
    return AllVersionsText(settings_.linuxVersion.value_or(mac), mac, settings_.windowsVersion.value_or(mac));
}

std::vector<bundle::SparkleEntry> ReleasePlan::InfoPlistEntries(const QString& edPublicKeyToCome) const {
    std::vector<bundle::SparkleEntry> entries;
    if (SignsWithDsa()) entries.push_back(bundle::SparkleEntryOf(Scheme()));
    // The EdDSA entry is added only when the bundle names no key yet. Its value is the public key
    // derived from the private key, else edPublicKeyToCome; with neither, no entry is added.
    if (SignsWithEdDsa() && BundleEdPublicKey().isEmpty()) {
        signature::PrivateKeyProblem problem = signature::PrivateKeyProblem::kNone;
        const std::optional<QByteArray> key = EdPrivateKey(&problem);
        const QByteArray publicKey = key ? signature::EdDsa().PublicKeyOf(*key) : QByteArray();
        const QString value = publicKey.isEmpty() ? edPublicKeyToCome : QString::fromLatin1(publicKey);
        if (!value.isEmpty()) entries.push_back({signature::EdDsa().InfoPlistKey(), value});
    }
    return entries;
}

QStringList ReleasePlan::InfoPlistKeys() const {
    QStringList keys;
    if (SignsWithDsa()) keys << Scheme().InfoPlistKey();
    if (SignsWithEdDsa()) keys << signature::EdDsa().InfoPlistKey();
    return keys;
}

QString ReleasePlan::InfoPlistText(const QString& edPublicKeyToCome) const {
    const QString& feedAddress = values_.feedAddress;
    const std::vector<bundle::SparkleEntry> entries = InfoPlistEntries(edPublicKeyToCome);
    QString text =
        bundle::InsertSparkleEntries(bundle_.plistText, TamselBasic::StrPlistKey, feedAddress, entries);
    // Where the text's layout misleads the insertion (an entry commented out, a "<dict >"), the parsed
    // dictionary is rebuilt with the entries.
    if (!text.isEmpty() && !InfoPlistIsSound(text)) {
        const QString rebuilt = bundle::RebuiltWithSparkleEntries(bundle_.plistText, feedAddress, entries);
        // The rebuilt text replaces the inserted one only when it passes the check; otherwise the
        // inserted text is returned as it is, and an empty insertion result is returned without
        // any rebuild.
        if (InfoPlistIsSound(rebuilt)) text = rebuilt;
    }
    return text;
}

bool ReleasePlan::InfoPlistIsSound(const QString& text) const {
    // Checked against the feed address and the keys of the schemes in use, the same keys that
    // InfoPlistNotSoundMessage names.
    return bundle::HasSparkleEntries(text, values_.feedAddress, InfoPlistKeys());
}

QString ReleasePlan::InfoPlistNotSoundMessage() const {
    return bundle::SparkleEntriesMissingMessage(InfoPlistKeys());
}

ArchiveOutcome ReleasePlan::MakeArchive(files::StagedFiles& release,
                                        const ArchiveProgressCallback& onProgress) const {
    // A release name that no file can take is told before the archiver works, not after.
    if (QFileInfo(ArchivePath()).isDir()) {
        ArchiveOutcome outcome;
        // A folder at the archive path is reported as a rename failure naming the archive file,
        // before any compression starts.
        outcome.failure = ArchiveOutcome::Failure::kRename;
        outcome.detail = QFileInfo(ArchivePath()).fileName();
        return outcome;
    }
    // The signatures' hashes are taken as the archive is written: signing and checking read it less.
    signature::PrivateKeyProblem problem = signature::PrivateKeyProblem::kNone;
    auto written =
        std::make_shared<signature::WrittenDigests>(SignsWithEdDsa() ? EdPrivateKey(&problem) : std::nullopt);
    // The callback captures written by reference and is called only during CompressBundle, while
    // written is still alive.
    ArchiveOutcome outcome = CompressBundle(
        bundle_.bundleFolder, ArchivePath(), onProgress,
        [&written](const std::uint8_t* data, std::size_t length) { written->Add(data, length); });
    if (!outcome.Made()) return outcome;
    // Finish runs only for an archive that was made; a failed outcome returns with no digests.
    written->Finish();
    outcome.written = std::move(written);
    release.Adopt(outcome.path, ArchivePath());
    // The length for the feed is the archive's size in bytes, as a decimal string.
    outcome.length = QString::number(QFileInfo(outcome.path).size());
    return outcome;
}

SigningOutcome ReleasePlan::SignArchive(const ArchiveOutcome& made,
                                        const SigningScriptRunner& runScript) const {
    const QString archive = made.path;
    const QString privateKey = PrivateKeyPath();
    const QByteArray publicKey = Scheme().PublicKeyOfBundle(bundle_.bundleFolder, {});
    SigningOutcome outcome;
    // A key file larger than signature::kLargestKeyFile is refused before any script runs.
    if (!privateKey.isEmpty() && QFileInfo(privateKey).size() > signature::kLargestKeyFile) {
        outcome.keyProblem = signature::PrivateKeyProblem::kTooLarge;
        return outcome;
    }
    // The script sees plain names only, linked in a private folder to the archive, the key and itself: a
    // script that puts its arguments into a shell line of its own cannot be made to run a name.
    const QTemporaryDir work(QDir::tempPath() + "/feedsmith-sign-XXXXXX");
    const QString linkedKey = Scheme().PrivateKeyFileName();
    // If the folder or any link cannot be made, the script is not run, the signature stays empty
    // and the steps below decide the outcome.
    if (work.isValid() && QFile::link(archive, work.filePath(kLinkedArchive)) &&
        QFile::link(privateKey, work.filePath(linkedKey)) &&
        QFile::link(SigningScriptPath(), work.filePath(install::kSigningScript))) {
        const QString command =
            SigningCommand(work.path(), "./" + install::kSigningScript, kLinkedArchive, linkedKey);
        if (const std::optional<QString> output = runScript(command))
            outcome.signature = SignatureFromOutput(*output);
    }

    // Without a bundle folder, the script's signature, if any, is returned unverified.
    if (bundle_.bundleFolder.isEmpty()) return outcome;
    const signature::WrittenDigests* written = made.written.get();
    // The script's signature is accepted when it verifies; otherwise the archive is signed in
    // process with the key file, so a failing script can still yield a verified signature.
    if (Scheme().VerifyWritten(archive, outcome.signature, publicKey, written)) {
        outcome.verified = true;
        return outcome;
    }
    // With no archive file there is nothing to sign in process.
    if (!QFileInfo(archive).isFile()) return outcome;

    const std::optional<QByteArray> key = signature::ReadKeyFile(privateKey, &outcome.keyProblem);
    if (!key) return outcome;
    const signature::FileSigning own = Scheme().SignAndVerify(archive, *key, publicKey, written);
    // A key problem met while signing replaces the one from reading the file and ends the attempt.
    if (own.keyProblem != signature::PrivateKeyProblem::kNone) {
        outcome.keyProblem = own.keyProblem;
        return outcome;
    }
    if (!own.signature.isEmpty()) {
        outcome.signature = own.signature;
        outcome.verified = true;
        outcome.signedInProcess = true;
    }
    return outcome;
}

QString ReleasePlan::FirstFeed(const QString& length, const QString& signature,
                               const QString& feedTemplate) const {
    FeedValues values = values_;
    values.length = length;
    // A null template selects the default; an empty but non-null template is used as given, here
    // and in SecondFeed and ReleaseNotes.
    return FillFirstFeed(feedTemplate.isNull() ? FirstFeedTemplate(Scheme()) : feedTemplate, values,
                         bundle_.bundleVersion, signature);
}

QString ReleasePlan::SecondFeed(const QString& length, const QString& feedTemplate) const {
    FeedValues values = values_;
    values.length = length;
    return FillSecondFeed(feedTemplate.isNull() ? SecondFeedTemplate() : feedTemplate, values);
}

QString ReleasePlan::ReleaseNotes(const QString& allVersions, const QString& pageTemplate) const {
    const QString heading = ReleaseNotesHeading(TamselBasic::StrUpDateSource, settings_.nickname);
    return FillReleaseNotes(pageTemplate.isNull() ? ReleaseNotesTemplate() : pageTemplate, heading,
                            allVersions, bundle_.prgName);
}

QString ReplacedKeyEntry(settings::Signatures signatures) {
    // Only EdDSA-only settings give an empty key; DSA-only and both give the DSA Info.plist key.
    return signatures == settings::Signatures::kEdDsa ? QString() : signature::Dsa().InfoPlistKey();
}

QString AllVersionsText(const QString& linuxVersion, const QString& macVersion,
                        const QString& windowsVersion) {
    return "Linux version:" + linuxVersion + "/" + "Mac version:" + macVersion +
           "/Windows version:" + windowsVersion;
}

QString SigningCommand(const QString& releaseFolder, const QString& script, const QString& archive,
                       const QString& privateKey) {
    // Each path goes through platform::ShellPath, and the command changes into the folder first,
    // so the relative names SignArchive passes resolve there.
    return "cd " + platform::ShellPath(releaseFolder) + ";ruby  " + platform::ShellPath(script) + "  " +
           platform::ShellPath(archive) + " " + platform::ShellPath(privateKey);
}

// Drops the output's last character, whatever it is: "abc\n" gives "abc", and an empty output
// stays empty.
QString SignatureFromOutput(const QString& output) { return output.chopped(output.isEmpty() ? 0 : 1); }

}  // namespace release
