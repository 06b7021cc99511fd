#include "cli/command_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <map>
#include <optional>
#include <variant>

#include "build_version.h"
#include "cli/cli_texts.h"
#include "cli/console_interaction.h"
#include "logic/bundle/bundle_facts.h"
#include "logic/bundle/bundle_inspection.h"
#include "logic/bundle/open_plan.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "logic/release/release_plan.h"
#include "logic/release/signing_texts.h"
#include "logic/settings/resolved_settings.h"
#include "logic/settings/settings_file.h"
#include "logic/settings/settings_reading.h"
#include "platform/shell.h"
#include "util/files.h"

namespace cli {

namespace {

// --- Qt's own options: the windows keep them, the command line passes over them ---

// Qt reads "--platform" as "-platform", and takes "=" only for the few below.
const QStringList kQtValueOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin",      "qwindowgeometry",
    "geometry", "qwindowtitle",       "title",         "qwindowicon", "icon",
    "style",    "stylesheet",         "session",       "display",     "name",
    "visual",   "qmljsdebugger"};
const QStringList kQtJoinedValueOptions = {"style", "stylesheet", "session", "qmljsdebugger"};
const QStringList kQtFlags = {"reverse", "testability", "widgetcount", "sync", "nograb", "dograb"};

// How many arguments from index make one of Qt's own options; 0 when it is none.
qsizetype QtOptionLength(const QStringList& arguments, qsizetype index) {
    const QString& argument = arguments[index];
    if (!argument.startsWith('-') || argument == "-" || argument == "--") return 0;
    const QString name = argument.mid(argument.startsWith("--") ? 2 : 1);
    // "-psn_…" is the process serial number that old macOS versions give a program started by Finder.
    if (kQtFlags.contains(name) || name.startsWith("psn_")) return 1;
    const qsizetype equals = name.indexOf('=');
    if (equals > 0) return kQtJoinedValueOptions.contains(name.left(equals)) ? 1 : 0;
    if (kQtValueOptions.contains(name)) return index + 1 < arguments.size() ? 2 : 1;
    return 0;
}

QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList own;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (const qsizetype length = QtOptionLength(arguments, i)) {
            i += length - 1;
        } else {
            own << arguments[i];
        }
    }
    return own;
}

// --- The command line's own words ---

enum class Command { kNone, kPrepare, kRelease };

const QStringList kCommonValueOptions = {"--folder",   "--root",       "--sparkle",    "--settings",
                                         "--language", "--signatures", "--ed-key-file"};
const QStringList kReleaseValueOptions = {"--nickname", "--version-linux", "--version-windows"};
const QString kYes = QStringLiteral("--yes");

bool IsCommand(const QString& word) { return word == "prepare" || word == "release"; }

struct Options {
    bool help = false;
    bool version = false;
    bool dryRun = false;
    bool yes = false;
    Command command = Command::kNone;
    QString commandWord;
    QString bundle;
    std::map<QString, QString> values;
    QStringList ofOneCommand;  // the options given that only one of the commands takes
    // The first fault of the command line: its text and the arguments of the text.
    std::optional<Text> fault;
    QStringList faultArguments;

    std::optional<QString> Value(const QString& option) const {
        const auto found = values.find(option);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void Fault(Text text, const QStringList& arguments = {}) {
        if (!fault) {
            fault = text;
            faultArguments = arguments;
        }
    }
};

Options Parse(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (const qsizetype qtOption = QtOptionLength(arguments, i)) {
            i += qtOption - 1;
            continue;
        }
        const QString& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == kYes) {
            options.yes = true;
            options.ofOneCommand << argument;
        } else if (argument.startsWith("--")) {
            const qsizetype equals = argument.indexOf('=');
            const QString name = equals < 0 ? argument : argument.left(equals);
            if (!kCommonValueOptions.contains(name) && !kReleaseValueOptions.contains(name)) {
                options.Fault(Text::UnknownOption, {name});
                continue;
            }
            if (kReleaseValueOptions.contains(name)) options.ofOneCommand << name;
            if (equals >= 0) {
                options.values[name] = argument.mid(equals + 1);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith("--")) {
                // A value that looks like an option is the user's next option, the value forgotten;
                // one that really starts with "--" is given as --option=value.
                options.values[name] = arguments[++i];
            } else {
                options.Fault(Text::MissingValue, {name});
            }
        } else if (argument.startsWith('-') && argument != "-") {
            options.Fault(Text::UnknownOption, {argument});
        } else if (options.command == Command::kNone) {
            if (IsCommand(argument)) {
                options.command = argument == "prepare" ? Command::kPrepare : Command::kRelease;
                options.commandWord = argument;
            } else {
                options.Fault(Text::UnknownCommand, {argument});
            }
        } else if (options.bundle.isEmpty()) {
            options.bundle = argument;
        } else {
            options.Fault(Text::ExtraArgument, {argument});
        }
    }
    if (options.fault || options.help || options.version) return options;
    if (options.command == Command::kNone) {
        options.Fault(Text::MissingCommand);
        return options;
    }
    for (const QString& option : options.ofOneCommand) {
        const bool ofPrepare = option == kYes;
        if (ofPrepare != (options.command == Command::kPrepare))
            options.Fault(Text::OptionOfOtherCommand, {option, options.commandWord});
    }
    if (options.bundle.isEmpty()) options.Fault(Text::MissingBundle, {options.commandWord});
    return options;
}

// --- The settings of the run ---

struct RunSettings {
    settings::Resolved resolved;
    QString path;  // the settings file
    // The file was not read (its outcome), though it is there or was named on the command line.
    std::optional<settings::FileReading> unread;
    bool named = false;  // the file was named on the command line
};

RunSettings ReadSettings(const Options& options) {
    RunSettings run;
    const std::optional<QString> named = options.Value("--settings");
    run.named = named.has_value();
    run.path = named ? QFileInfo(*named).absoluteFilePath() : settings::DefaultFilePath();
    std::optional<settings::ReadValues> read;
    const settings::FileContent file = settings::ReadSettingsFile(run.path);
    if (file.outcome == settings::FileReading::kRead) {
        read = settings::Parse(file.bytes);
    } else if (named || file.outcome != settings::FileReading::kMissing) {
        // A file named on the command line must be there; the user's own may not exist yet.
        run.unread = file.outcome;
    }
    settings::Overrides overrides;
    overrides.root = options.Value("--root");
    overrides.nickname = options.Value("--nickname");
    overrides.sparkle = options.Value("--sparkle");
    if (const auto language = options.Value("--language"))
        overrides.language = settings::LanguageCode(*language);
    if (const auto signatures = options.Value("--signatures"))
        overrides.signatures = settings::SignaturesNamed(*signatures);
    run.resolved = settings::Resolve(read, overrides);
    return run;
}

// --- Speaking to the user ---

class Console {
public:
    Console(QTextStream& out, QTextStream& err, QIODevice& in, int language)
        : out_(out), err_(err), in_(in), language_(language) {}

    int Language() const { return language_; }
    QIODevice& In() const { return in_; }
    QString T(Text text) const { return TextOf(text, language_); }
    // A message on standard error, after the program's name.
    void Say(const QString& message) { err_ << kProgramName << ": " << message << Qt::endl; }
    int Fail(const QString& message) {
        Say(message);
        return kFailure;
    }
    // What a dry run would do, on standard output.
    void Would(const QString& line) { out_ << line << "\n" << Qt::flush; }
    // Shows what a dry run would write. The release texts separate their lines with carriage returns,
    // which a terminal would print over each other: shown, they end with line feeds.
    void Show(const QString& path, const QString& content) {
        QString shown = content;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        out_ << T(Text::WouldWrite).arg(path) << "\n" << shown << "\n" << Qt::flush;
    }
    bool WriteText(const QString& path, const QString& content) {
        const int code = files::WriteFileAtomically(path, content.toUtf8());
        if (code != files::kNoError) {
            Say(release::FileErrorText(code, path));
            return false;
        }
        Say(T(Text::Written).arg(path));
        return true;
    }

private:
    QTextStream& out_;
    QTextStream& err_;
    QIODevice& in_;
    int language_;
};

// --- What prepare and release share ---

// Why the bundle can be neither opened nor released; nothing when it can.
std::optional<QString> RefusalOf(const bundle::BundleFacts& bundle, const QString& shownName,
                                 const Console& console) {
    switch (install::RefusalOf(bundle)) {
        case install::BundleRefusal::kNone: return std::nullopt;
        case install::BundleRefusal::kMissing:
            // Bytes that are not UTF-8 reach the program as U+FFFD (see files::ArgumentText).
            if (shownName.contains(QChar::ReplacementCharacter))
                return console.T(Text::BundleNameNotUtf8).arg(shownName);
            return console.T(Text::NoSuchBundle).arg(shownName);
        case install::BundleRefusal::kProblem: return bundle.problem;
        case install::BundleRefusal::kNotApplication: return shownName + TamselBasic::StrNotAnApp;
    }
    return std::nullopt;
}

// The EdDSA private key named for the run: the file's text, or standard input's for "-"; nothing when
// none is named, and failed (said why) when it cannot be read.
std::optional<QByteArray> EdKeyOfRun(const Options& options, Console& console, bool& failed) {
    failed = false;
    const std::optional<QString> named = options.Value("--ed-key-file");
    if (!named) return std::nullopt;
    signature::PrivateKeyProblem problem = signature::PrivateKeyProblem::kNone;
    std::optional<QByteArray> key;
    if (*named == "-") {
        QIODevice& in = console.In();
        if (in.isReadable()) {
            const QByteArray text = in.read(signature::kLargestKeyFile + 1);
            if (text.size() <= signature::kLargestKeyFile) key = text;
        }
    } else {
        key = signature::ReadKeyFile(*named, &problem);
    }
    if (key && signature::EdDsa().CheckPrivateKeyText(*key) == signature::PrivateKeyProblem::kNone)
        return key;
    console.Say(
        console
            .T(problem == signature::PrivateKeyProblem::kMissing ? Text::EdKeyMissing : Text::EdKeyUnusable)
            .arg(*named));
    failed = true;
    return std::nullopt;
}

// The EdDSA key's name in the messages: the file named for the run, or the Sparkle folder's.
QString EdKeyShown(const Options& options, const release::ReleasePlan& plan) {
    return options.Value("--ed-key-file").value_or(plan.EdPrivateKeyPath());
}

// Whether the EdDSA key can sign for the bundle; said why when it cannot.
bool EdKeyReady(const Options& options, const release::ReleasePlan& plan, const Console& console,
                QString& refusal) {
    const release::EdKeyCheck check = plan.CheckEdKey();
    if (check.Ready()) return true;
    const QString shown = EdKeyShown(options, plan);
    if (check.mismatch) {
        refusal = console.T(Text::EdKeyMismatch).arg(shown, plan.BundleEdPublicKey());
    } else {
        refusal = console
                      .T(check.problem == signature::PrivateKeyProblem::kMissing ? Text::EdKeyMissing
                                                                                 : Text::EdKeyUnusable)
                      .arg(shown);
    }
    return false;
}

release::ReleaseSettings ReleaseSettingsOf(const Options& options, const settings::Resolved& resolved,
                                           const bundle::BundleFacts& bundle, const signature::Scheme& scheme,
                                           const std::optional<QByteArray>& edKey = std::nullopt) {
    release::ReleaseSettings settings;
    settings.root = resolved.root;
    settings.nickname = resolved.nickname;
    settings.folderName = options.Value("--folder").value_or(bundle.prgNameSS);
    settings.sparkleFolder = install::SparkleFolderOf(resolved.frameworkFolder);
    settings.linuxVersion = options.Value("--version-linux");
    settings.windowsVersion = options.Value("--version-windows");
    settings.language = resolved.language;
    settings.scheme = &scheme;
    settings.signatures = resolved.signatures;
    settings.edPrivateKey = edKey;
    return settings;
}

// Writes the plan's Info.plist text into the bundle, or shows it in a dry run. A file that holds the text
// already is left as it is, so that doing the same again does not touch the bundle. False when the text
// is refused or could not be written.
bool PutInfoPlist(const release::ReleasePlan& plan, bool dryRun, Console& console) {
    // A dry run shows where the public key of an EdDSA key not made yet would go.
    const QString plist = plan.InfoPlistText(dryRun ? console.T(Text::EdPublicKeyToCome) : QString());
    if (!plan.InfoPlistIsSound(plist)) {
        console.Say(plan.InfoPlistNotSoundMessage());
        return false;
    }
    QByteArray current;
    if (files::ReadWholeFile(plan.InfoPlistPath(), current) == files::kNoError && current == plist.toUtf8()) {
        console.Say(console.T(Text::Unchanged).arg(plan.InfoPlistPath()));
        return true;
    }
    if (dryRun) {
        console.Show(plan.InfoPlistPath(), plist);
        return true;
    }
    return console.WriteText(plan.InfoPlistPath(), plist);
}

// --- prepare: the road of "Open an application" without a window ---

class Prepare {
public:
    Prepare(const Options& options, const settings::Resolved& settings, Console& console)
        : options_(options), settings_(settings), console_(console) {}

    int Run();

private:
    QString T(Text text) const { return console_.T(text); }
    int DryRun(const install::OpenPlan& plan, const release::ReleasePlan& release);
    // The framework in the bundle; false, said why, when it is not there.
    bool CopyFramework(const install::OpenPlan& plan);
    // The key pair in the Sparkle folder, made where missing with the consent given; false, said why, when
    // there is none.
    bool MakeSureOfTheKeyPair(const install::OpenPlan& plan);
    // The public key in the bundle, checking what the private key signs; false, said why, when it does not.
    bool PlaceTheKeys(const install::OpenPlan& plan, const release::ReleasePlan& release);
    // The EdDSA key, made in the Sparkle folder when none is there or given, and the one of the bundle's
    // SUPublicEDKey; false, said why, when it is not.
    bool MakeSureOfTheEdKey(const release::ReleasePlan& release);
    // MakeSureOfTheEdKey makes the Sparkle folder's EdDSA key.
    bool EdKeyToMake(const release::ReleasePlan& release) const;

    const Options& options_;
    const settings::Resolved& settings_;
    Console& console_;
};

int Prepare::Run() {
    const signature::Scheme& scheme = signature::Dsa();
    bundle::BundleFacts facts = bundle::InspectBundle(QFileInfo(options_.bundle).absoluteFilePath(),
                                                      release::ReplacedKeyEntry(settings_.signatures));
    if (const auto refusal = RefusalOf(facts, QDir::toNativeSeparators(options_.bundle), console_))
        return console_.Fail(*refusal);
    if (settings_.frameworkFolder.isEmpty()) return console_.Fail(T(Text::NoSparkleFolder));
    bool keyFailed = false;
    const std::optional<QByteArray> edKey = EdKeyOfRun(options_, console_, keyFailed);
    if (keyFailed) return kFailure;
    const release::ReleaseSettings releaseSettings =
        ReleaseSettingsOf(options_, settings_, facts, scheme, edKey);
    const install::OpenPlan plan(facts, settings_.frameworkFolder, scheme);
    // The release's plan gives the Info.plist text, as the first Save writes it.
    const release::ReleasePlan release(std::move(facts), releaseSettings);

    if (options_.dryRun) return DryRun(plan, release);
    if (!CopyFramework(plan)) return kFailure;
    if (release.SignsWithDsa() && (!MakeSureOfTheKeyPair(plan) || !PlaceTheKeys(plan, release)))
        return kFailure;
    if (release.SignsWithEdDsa() && !MakeSureOfTheEdKey(release)) return kFailure;
    if (!PutInfoPlist(release, false, console_)) return kFailure;
    console_.Say(T(Text::BundleReady).arg(plan.Bundle().bundleFolder));
    return kSuccess;
}

int Prepare::DryRun(const install::OpenPlan& plan, const release::ReleasePlan& release) {
    if (QFileInfo::exists(plan.FrameworkInBundle())) {
        console_.Say(T(Text::Unchanged).arg(plan.FrameworkInBundle()));
    } else {
        console_.Would(T(Text::WouldCopy).arg(settings_.frameworkFolder, plan.FrameworkInBundle()));
    }
    if (release.SignsWithDsa()) {
        if (plan.KeyScriptNeeded()) console_.Would(T(Text::WouldRunKeyScript).arg(plan.SparkleFolder()));
        for (const QString& file : plan.PlacedFiles()) {
            if (!QFileInfo::exists(file)) console_.Would(T(Text::WouldWrite).arg(file));
        }
    }
    if (release.SignsWithEdDsa() && EdKeyToMake(release))
        console_.Would(T(Text::WouldMakeEdKey).arg(release.EdPrivateKeyPath()));
    return PutInfoPlist(release, true, console_) ? kSuccess : kFailure;
}

bool Prepare::CopyFramework(const install::OpenPlan& plan) {
    const install::FrameworkCopy copy = plan.CopyFramework();
    switch (copy.outcome) {
        case install::FrameworkCopy::Outcome::kCopied:
            console_.Say(T(Text::FrameworkCopied).arg(plan.FrameworkInBundle()));
            return true;
        case install::FrameworkCopy::Outcome::kAlreadyThere:
            console_.Say(T(Text::Unchanged).arg(plan.FrameworkInBundle()));
            return true;
        case install::FrameworkCopy::Outcome::kFailed: break;
    }
    console_.Say(install::FrameworkCopyFailedText(copy));
    return false;
}

bool Prepare::MakeSureOfTheKeyPair(const install::OpenPlan& plan) {
    const QString folder = plan.SparkleFolder();
    const QString privateKey = plan.Scheme().PrivateKeyFileName();
    const QString publicKey = plan.Scheme().PublicKeyFileName();
    const bool scriptRuns = plan.KeyScriptNeeded();
    const install::KeyPairCheck keys = plan.EnsureKeyPair([](const QString& command) -> install::CommandRun {
        const platform::ShellResult run =
            platform::SystemShell().RunWithin(command, install::kScriptTimeLimit);
        return {run.exitStatus, QString::fromUtf8(run.standardOutput + run.standardError)};
    });
    switch (keys.state) {
        case install::KeyPairState::kReady:
            if (scriptRuns) console_.Say(T(Text::KeyPairMadeByScript).arg(folder));
            return true;
        case install::KeyPairState::kScriptsMissing:
            console_.Say(T(Text::NoKeyScripts).arg(folder));
            return false;
        case install::KeyPairState::kKeysMissing:
            console_.Say(T(Text::KeyPairIncomplete).arg(folder, privateKey, publicKey));
            return false;
        case install::KeyPairState::kScriptMadeNoKeys: break;
    }
    // Where the windows ask, the command line has its answer in advance, or stops.
    if (!options_.yes) {
        console_.Say(
            T(Text::KeyScriptMadeNoKeys).arg(folder, keys.scriptOutput.trimmed(), privateKey, publicKey));
        return false;
    }
    const signature::KeyPairWriting writing = plan.MakeKeyPair();
    if (!writing.written) {
        console_.Say(release::KeyPairNotWrittenText(console_.Language(), writing.failedFile, writing.reason));
        return false;
    }
    console_.Say(T(Text::KeyPairMadeInProcess).arg(folder, privateKey, publicKey));
    return true;
}

bool Prepare::EdKeyToMake(const release::ReleasePlan& release) const {
    // As in the windows: made for a bundle that names no key yet, never in place of one, and not when a key
    // is given for the run.
    const QString path = release.EdPrivateKeyPath();
    return !options_.Value("--ed-key-file") && release.BundleEdPublicKey().isEmpty() && !path.isEmpty() &&
           !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

bool Prepare::MakeSureOfTheEdKey(const release::ReleasePlan& release) {
    const QString path = release.EdPrivateKeyPath();
    if (EdKeyToMake(release)) {
        const signature::KeyPairWriting writing =
            signature::EdDsa().WriteKeyPair(release.Settings().sparkleFolder);
        if (!writing.written) {
            console_.Say(
                release::KeyPairNotWrittenText(console_.Language(), writing.failedFile, writing.reason));
            return false;
        }
        console_.Say(T(Text::EdKeyMade).arg(path));
    }
    QString refusal;
    if (!EdKeyReady(options_, release, console_, refusal)) {
        console_.Say(refusal);
        return false;
    }
    return true;
}

bool Prepare::PlaceTheKeys(const install::OpenPlan& plan, const release::ReleasePlan& release) {
    plan.PlaceKeys();
    const install::BundleKeyCheck key = plan.CheckBundleKey();
    if (!key.inBundle) {
        console_.Say(T(Text::PublicKeyNotPlaced).arg(release.PublicKeyPath()));
    } else if (key.privateKeyProblem != signature::PrivateKeyProblem::kNone) {
        console_.Say(release::PrivateKeyProblemText(console_.Language(), key.privateKeyProblem,
                                                    release.PrivateKeyPath()));
    } else if (!key.matches) {
        console_.Say(T(Text::OtherPublicKey).arg(release.PublicKeyPath(), release.PrivateKeyPath()));
    }
    return key.matches;
}

// --- release: the four Saves of the windows ---

class Release {
public:
    Release(const Options& options, const settings::Resolved& settings, Console& console)
        : options_(options), settings_(settings), console_(console) {}

    int Run();

private:
    QString T(Text text) const { return console_.T(text); }
    // The plan of the bundle's release, or the message that refuses it.
    std::variant<release::ReleasePlan, QString> Plan();
    std::optional<QString> RunSigningScript(const QString& command);

    const Options& options_;
    const settings::Resolved& settings_;
    Console& console_;
};

std::variant<release::ReleasePlan, QString> Release::Plan() {
    const signature::Scheme& scheme = signature::Dsa();
    bundle::BundleFacts bundle = bundle::InspectBundle(QFileInfo(options_.bundle).absoluteFilePath(),
                                                       release::ReplacedKeyEntry(settings_.signatures));
    const QString shownName = QDir::toNativeSeparators(options_.bundle);
    if (const auto refusal = RefusalOf(bundle, shownName, console_)) return *refusal;
    if (settings_.frameworkFolder.isEmpty()) return T(Text::NoSparkleFolder);

    bool keyFailed = false;
    const std::optional<QByteArray> edKey = EdKeyOfRun(options_, console_, keyFailed);
    if (keyFailed) return T(Text::ReleaseFailed);
    const release::ReleaseSettings settings = ReleaseSettingsOf(options_, settings_, bundle, scheme, edKey);
    release::ReleasePlan plan(std::move(bundle), settings);
    if (plan.SignsWithDsa()) {
        if (!QFileInfo(plan.SigningScriptPath()).isFile() || !QFileInfo(plan.PrivateKeyPath()).isFile())
            return T(Text::NoSigningFiles).arg(settings.sparkleFolder);
        if (!QFileInfo(plan.PublicKeyPath()).isFile()) return T(Text::NotPrepared).arg(shownName);
    }
    if (plan.SignsWithEdDsa()) {
        // Checked before anything is written: a key that is not the bundle's would make every installed
        // copy refuse the update.
        if (plan.BundleEdPublicKey().isEmpty()) return T(Text::EdKeyNotInBundle).arg(shownName);
        QString refusal;
        if (!EdKeyReady(options_, plan, console_, refusal)) return refusal;
    }
    if (const QString name = plan.FileNameTooLong(); !name.isEmpty())
        return release::FileNameTooLongText(name);
    return plan;
}

std::optional<QString> Release::RunSigningScript(const QString& command) {
    const platform::ShellResult run = platform::SystemShell().RunWithin(command, install::kScriptTimeLimit);
    if (run.exitStatus == 0) return QString::fromUtf8(run.standardOutput);
    console_.Say(T(Text::SigningFailed).arg(run.exitStatus));
    if (run.timedOut) console_.Say(release::ScriptTimedOutText());
    const QString detail = QString::fromUtf8(run.standardError).trimmed();
    if (!detail.isEmpty()) console_.Say(detail);
    return std::nullopt;
}

int Release::Run() {
    auto planned = Plan();
    if (const QString* refusal = std::get_if<QString>(&planned)) return console_.Fail(*refusal);
    const release::ReleasePlan& plan = std::get<release::ReleasePlan>(planned);

    // The Info.plist goes first: the archive holds the bundle as it is released.
    if (!PutInfoPlist(plan, options_.dryRun, console_)) return console_.Fail(T(Text::ReleaseFailed));
    if (options_.dryRun) {
        const QString length = T(Text::ArchiveSizeToCome);
        console_.Would(T(Text::WouldWrite).arg(plan.ArchivePath()) + "\n");
        console_.Show(plan.FirstFeedPath(),
                      plan.FirstFeedSigned(length, T(Text::SignatureToCome), T(Text::SignatureToCome)));
        console_.Show(plan.SecondFeedPath(), plan.SecondFeed(length));
        console_.Show(plan.ReleaseNotesPath(), plan.ReleaseNotes(plan.AllVersions()));
        return kSuccess;
    }

    // The Sparkle folder's signing script and the public key beside the bundle, as the windows leave them.
    if (plan.SignsWithDsa())
        install::PlaceReleaseFiles(plan.Settings().sparkleFolder, plan.Bundle().releaseFolder, plan.Scheme());

    // Every release file is staged first and put in place only once the archive's signature verifies and
    // all of them are whole: a failure leaves the published release as it was.
    files::StagedFiles staged;
    const QString archiveName = QFileInfo(plan.ArchivePath()).fileName();
    console_.Say(T(Text::MakingArchive).arg(archiveName));
    const release::ArchiveOutcome archive = plan.MakeArchive(staged);
    for (const QString& list : {release::SkippedItemsText(archive), release::RawNamesText(archive)}) {
        if (!list.isEmpty()) console_.Say(list);
    }
    if (archive.length.isEmpty()) {
        console_.Say(release::ArchiveFailedText(archive));
        return console_.Fail(T(Text::ReleaseFailed));
    }

    console_.Say(T(Text::SigningArchive).arg(archiveName));
    release::SigningOutcome signing;
    if (plan.SignsWithDsa()) {
        signing =
            plan.SignArchive(archive, [this](const QString& command) { return RunSigningScript(command); });
        if (signing.signedInProcess)
            console_.Say(release::SignedInProcessText(settings_.language, plan.Scheme()).trimmed());
        if (!signing.verified) {
            console_.Say(release::SigningFailedText(signing, plan));
            return console_.Fail(T(Text::ReleaseFailed));
        }
    }
    release::SigningOutcome edSigning;
    if (plan.SignsWithEdDsa()) {
        edSigning = plan.SignArchiveEdDsa(archive);
        if (!edSigning.verified) {
            console_.Say(T(Text::EdSigningFailed));
            return console_.Fail(T(Text::ReleaseFailed));
        }
    }

    const std::pair<QString, QString> texts[] = {
        {plan.FirstFeedPath(), plan.FirstFeedSigned(archive.length, signing.signature, edSigning.signature)},
        {plan.SecondFeedPath(), plan.SecondFeed(archive.length)},
        {plan.ReleaseNotesPath(), plan.ReleaseNotes(plan.AllVersions())},
    };
    for (const auto& [path, text] : texts) {
        if (const int code = staged.Write(path, text.toUtf8()); code != files::kNoError) {
            console_.Say(release::FileErrorText(code, path));
            return console_.Fail(T(Text::ReleaseFailed));
        }
    }
    QString failedPath;
    if (const int code = staged.Commit(&failedPath); code != files::kNoError) {
        console_.Say(release::FileErrorText(code, failedPath));
        return console_.Fail(T(Text::ReleaseIncomplete));
    }
    for (const QString& path : {plan.ArchivePath(), texts[0].first, texts[1].first, texts[2].first})
        console_.Say(T(Text::Written).arg(path));
    console_.Say(T(Text::ReleaseReady).arg(plan.Bundle().releaseFolder));
    return kSuccess;
}

// The item a desktop hands the program: the only argument of its own, when it is there.
std::optional<QString> SingleItem(const QStringList& arguments) {
    const QStringList own = WithoutQtOptions(arguments);
    if (own.size() != 1) return std::nullopt;
    const QString& item = own.front();
    if (item.startsWith('-') || IsCommand(item) || !QFileInfo::exists(item)) return std::nullopt;
    return QFileInfo(item).absoluteFilePath();
}

}  // namespace

bool WantsCommandLine(const QStringList& arguments) {
    return !WithoutQtOptions(arguments).isEmpty() && !SingleItem(arguments);
}

std::optional<QString> ItemToOpen(const QStringList& arguments) { return SingleItem(arguments); }

QString NoDisplayMessage(const QStringList& arguments) {
    const int language = ReadSettings(Parse(arguments)).resolved.language;
    return kProgramName + ": " + TextOf(Text::NoDisplay, language);
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // Without a standard input the file stays closed, and a key to read from it is refused as unusable.
    QFile in;
    static_cast<void>(in.open(stdin, QIODevice::ReadOnly));
    return Run(arguments, out, err, in);
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err, QIODevice& in) {
    const Options options = Parse(arguments);
    const RunSettings run = ReadSettings(options);
    const int language = run.resolved.language;
    TamselBasic::ApplyLanguage(language);
    Console console(out, err, in, language);

    if (options.version) {
        out << QStringLiteral("Feedsmith_II %1.%2.%3 (Build %4)")
                   .arg(BuildVersion::kMajor)
                   .arg(BuildVersion::kMinor)
                   .arg(BuildVersion::kFix)
                   .arg(BuildVersion::kBuild)
            << Qt::endl;
        return kSuccess;
    }
    if (options.help) {
        out << TextOf(Text::Usage, language).arg(QDir::toNativeSeparators(run.path)) << Qt::flush;
        return kSuccess;
    }
    if (options.fault) {
        // One pass over the text: a "%" in an argument stays as it is.
        const QString message = TextOf(*options.fault, language);
        const QStringList& faulty = options.faultArguments;
        console.Say(faulty.size() == 2   ? message.arg(faulty[0], faulty[1])
                    : faulty.size() == 1 ? message.arg(faulty[0])
                                         : message);
        return kUsage;
    }
    if (const auto named = options.Value("--language"); named && !settings::LanguageCode(*named)) {
        console.Say(TextOf(Text::UnknownLanguage, language).arg(*named));
        return kUsage;
    }
    if (const auto named = options.Value("--signatures"); named && !settings::SignaturesNamed(*named)) {
        console.Say(TextOf(Text::UnknownSignatures, language).arg(*named));
        return kUsage;
    }
    if (const QString note = settings::RootNote(run.resolved); !note.isEmpty()) console.Say(note);
    if (run.resolved.rootRefused) return kUsage;
    if (run.unread) {
        // Only a file the user named stops the command; without it the defaults are in use, as in the
        // windows.
        QString why = settings::RefusalText(*run.unread, run.path, language);
        if (why.isEmpty()) why = TextOf(Text::UnreadableSettings, language).arg(run.path);
        if (run.named) return console.Fail(why);
        console.Say(why + " " + TextOf(Text::DefaultSettingsInUse, language));
    }

    ConsoleInteraction answers(err);
    const platform::UserInteractionScope answeredByTheConsole(answers);
    if (options.command == Command::kPrepare) return Prepare(options, run.resolved, console).Run();
    return Release(options, run.resolved, console).Run();
}

}  // namespace cli
