#include "cli/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <optional>
#include <variant>

#include "build_version.h"
#include "cli/cli_texts.h"
#include "cli/console_interaction.h"
#include "logic/bundle/bundle_facts.h"
#include "logic/bundle/bundle_inspection.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "logic/release/release_plan.h"
#include "logic/release/signing_texts.h"
#include "logic/settings/resolved_settings.h"
#include "logic/settings/settings_file.h"
#include "platform/shell.h"
#include "util/files.h"

namespace cli {

namespace {

const QStringList kValueOptions = {"--folder",          "--root",    "--nickname", "--version-linux",
                                   "--version-windows", "--sparkle", "--settings", "--language"};

struct Options {
    bool help = false;
    bool version = false;
    bool release = false;
    bool dryRun = false;
    QString bundle;
    std::map<QString, QString> values;
    // The first fault of the command line: its text and its argument.
    std::optional<Text> fault;
    QString faultArgument;

    std::optional<QString> Value(const QString& option) const {
        const auto found = values.find(option);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void Fault(Text text, const QString& argument) {
        if (!fault) {
            fault = text;
            faultArgument = argument;
        }
    }
};

Options Parse(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument.startsWith("--")) {
            const qsizetype equals = argument.indexOf('=');
            const QString name = equals < 0 ? argument : argument.left(equals);
            if (!kValueOptions.contains(name)) {
                options.Fault(Text::UnknownOption, name);
            } else if (equals >= 0) {
                options.values[name] = argument.mid(equals + 1);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith("--")) {
                // A value that looks like an option is the user's next option, the value forgotten;
                // one that really starts with "--" is given as --option=value.
                options.values[name] = arguments[++i];
            } else {
                options.Fault(Text::MissingValue, name);
            }
        } else if (argument.startsWith('-') && argument != "-") {
            options.Fault(Text::UnknownOption, argument);
        } else if (!options.release && argument == "release" && options.bundle.isEmpty()) {
            options.release = true;
        } else if (options.release && options.bundle.isEmpty()) {
            options.bundle = argument;
        } else {
            options.Fault(Text::ExtraArgument, argument);
        }
    }
    if (!options.fault && !options.help && !options.version) {
        if (!options.release || options.bundle.isEmpty()) options.Fault(Text::MissingBundle, {});
    }
    return options;
}

QString SettingsFilePath(const Options& options) {
    if (const auto path = options.Value("--settings")) return QFileInfo(*path).absoluteFilePath();
    return settings::DefaultFilePath();
}

settings::Overrides OverridesOf(const Options& options) {
    settings::Overrides overrides;
    overrides.root = options.Value("--root");
    overrides.nickname = options.Value("--nickname");
    overrides.sparkle = options.Value("--sparkle");
    if (const auto language = options.Value("--language"))
        overrides.language = settings::LanguageCode(*language);
    return overrides;
}

class Release {
public:
    Release(const Options& options, const settings::Resolved& settings, QTextStream& out, QTextStream& err)
        : options_(options), settings_(settings), out_(out), err_(err) {}

    int Run();

private:
    QString T(Text text) const { return TextOf(text, settings_.language); }
    int Fail(const QString& message) {
        Say(message);
        return kFailure;
    }
    void Say(const QString& message) { err_ << message << Qt::endl; }
    // The plan of the bundle's release, or the message that refuses it.
    std::variant<release::ReleasePlan, QString> Plan() const;
    bool WriteText(const QString& path, const QString& content);
    // Shows what a dry run would write. The release texts separate their lines with carriage returns,
    // which a terminal would print over each other: shown, they end with line feeds.
    void Show(const QString& path, const QString& content);
    std::optional<QString> RunSigningScript(const QString& command);

    const Options& options_;
    const settings::Resolved& settings_;
    QTextStream& out_;
    QTextStream& err_;
};

std::variant<release::ReleasePlan, QString> Release::Plan() const {
    const signature::Scheme& scheme = signature::Dsa();
    bundle::BundleFacts bundle =
        bundle::InspectBundle(QFileInfo(options_.bundle).absoluteFilePath(), scheme.InfoPlistKey());
    const QString shownName = QDir::toNativeSeparators(options_.bundle);
    if (!bundle.exists) return T(Text::NoSuchBundle).arg(shownName);
    if (!bundle.problem.isEmpty()) return bundle.problem;
    if (!bundle.IsReleasable()) return shownName + TamselBasic::StrNotAnApp;
    if (settings_.frameworkFolder.isEmpty()) return T(Text::NoSparkleFolder);

    release::ReleaseSettings settings;
    settings.root = settings_.root;
    settings.nickname = settings_.nickname;
    settings.folderName = options_.Value("--folder").value_or(bundle.prgNameSS);
    settings.sparkleFolder = install::SparkleFolderOf(settings_.frameworkFolder);
    settings.linuxVersion = options_.Value("--version-linux");
    settings.windowsVersion = options_.Value("--version-windows");
    settings.language = settings_.language;
    settings.scheme = &scheme;
    release::ReleasePlan plan(std::move(bundle), settings);
    if (!QFileInfo(plan.SigningScriptPath()).isFile() || !QFileInfo(plan.PrivateKeyPath()).isFile())
        return T(Text::NoSigningFiles).arg(settings.sparkleFolder);
    if (!QFileInfo(plan.PublicKeyPath()).isFile()) return T(Text::NotPrepared).arg(shownName);
    return plan;
}

bool Release::WriteText(const QString& path, const QString& content) {
    const int code = files::WriteFileAtomically(path, content.toUtf8());
    if (code != files::kNoError) {
        Say(release::FileErrorText(code, path));
        return false;
    }
    Say(T(Text::Written).arg(path));
    return true;
}

void Release::Show(const QString& path, const QString& content) {
    QString shown = content;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    out_ << T(Text::WouldWrite).arg(path) << "\n" << shown << "\n" << Qt::flush;
}

std::optional<QString> Release::RunSigningScript(const QString& command) {
    const platform::ShellResult run = platform::SystemShell().RunWithin(command, install::kScriptTimeLimit);
    if (run.exitStatus == 0) return QString::fromUtf8(run.standardOutput);
    Say(T(Text::SigningFailed).arg(run.exitStatus));
    if (run.timedOut) Say(release::ScriptTimedOutText());
    const QString detail = QString::fromUtf8(run.standardError).trimmed();
    if (!detail.isEmpty()) Say(detail);
    return std::nullopt;
}

int Release::Run() {
    auto planned = Plan();
    if (const QString* refusal = std::get_if<QString>(&planned)) return Fail(*refusal);
    const release::ReleasePlan& plan = std::get<release::ReleasePlan>(planned);

    // The Info.plist goes first: the archive holds the bundle as it is released. An unchanged file is left
    // as it is, so that a release made again does not touch the bundle.
    const QString plist = plan.InfoPlistText();
    if (!plan.InfoPlistIsSound(plist)) {
        Say(bundle::SparkleEntriesMissingMessage(plan.Scheme()));
        return Fail(T(Text::ReleaseFailed));
    }
    QByteArray current;
    const bool unchanged =
        files::ReadWholeFile(plan.InfoPlistPath(), current) == files::kNoError && current == plist.toUtf8();
    if (unchanged) Say(T(Text::Unchanged).arg(plan.InfoPlistPath()));

    if (options_.dryRun) {
        // Length and signature exist only once the archive is made: their tokens stay in the feeds.
        if (!unchanged) Show(plan.InfoPlistPath(), plist);
        out_ << T(Text::WouldWrite).arg(plan.ArchivePath()) << "\n\n";
        Show(plan.FirstFeedPath(), plan.FirstFeed(QStringLiteral("LLLLLL"), QStringLiteral("SSSSSS")));
        Show(plan.SecondFeedPath(), plan.SecondFeed(QStringLiteral("LLLLLL")));
        Show(plan.ReleaseNotesPath(), plan.ReleaseNotes(plan.AllVersions()));
        return kSuccess;
    }
    if (!unchanged && !WriteText(plan.InfoPlistPath(), plist)) return Fail(T(Text::ReleaseFailed));

    // The Sparkle folder's signing script and the public key beside the bundle, as the windows leave them.
    install::PlaceReleaseFiles(plan.Settings().sparkleFolder, plan.Bundle().releaseFolder, plan.Scheme());

    Say(Brisvane_II_Module::HintText(Brisvane_II_Module::Hint::CreateFile) +
        QFileInfo(plan.ArchivePath()).fileName());
    const release::ArchiveOutcome archive = plan.MakeArchive();
    for (const QString& list : {release::SkippedItemsText(archive), release::RawNamesText(archive)}) {
        if (!list.isEmpty()) Say(list);
    }
    if (archive.length.isEmpty()) {
        Say(release::ArchiveFailedText(archive));
        return Fail(T(Text::ReleaseFailed));
    }

    Say(Brisvane_II_Module::HintText(Brisvane_II_Module::Hint::CreateSignature).trimmed());
    const release::SigningOutcome signing =
        plan.SignArchive([this](const QString& command) { return RunSigningScript(command); });
    if (signing.signedInProcess)
        Say(release::SignedInProcessText(settings_.language, plan.Scheme()).trimmed());
    if (!signing.verified) {
        Say(release::SigningFailedText(signing, plan));
        return Fail(T(Text::ReleaseFailed));
    }

    bool written = WriteText(plan.FirstFeedPath(), plan.FirstFeed(archive.length, signing.signature));
    written = WriteText(plan.SecondFeedPath(), plan.SecondFeed(archive.length)) && written;
    written = WriteText(plan.ReleaseNotesPath(), plan.ReleaseNotes(plan.AllVersions())) && written;
    if (!written) return Fail(T(Text::ReleaseIncomplete));
    Say(T(Text::ReleaseReady).arg(plan.Bundle().releaseFolder));
    return kSuccess;
}

}  // namespace

bool WantsCommandLine(const QStringList& arguments) {
    // Any word of the command line's own, wherever it stands ("--language fr --help"); Qt's options for
    // the windows ("-platform offscreen") are none of them.
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        const QString name = argument.section('=', 0, 0);
        return argument == "release" || argument == "--help" || argument == "-h" || argument == "--version" ||
               argument == "--dry-run" || kValueOptions.contains(name);
    });
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const Options options = Parse(arguments);

    std::optional<settings::ReadValues> read;
    const QString settingsPath = SettingsFilePath(options);
    // A file named on the command line must be there; the user's own may not exist yet.
    bool settingsUnreadable = options.Value("--settings") && !QFileInfo(settingsPath).isFile();
    if (QFileInfo::exists(settingsPath)) {
        QByteArray bytes;
        if (files::ReadWholeFile(settingsPath, bytes) == files::kNoError) {
            read = settings::Parse(bytes);
        } else {
            settingsUnreadable = true;
        }
    }
    const settings::Resolved resolved = settings::Resolve(read, OverridesOf(options));
    const int language = resolved.language;
    TamselBasic::ApplyLanguage(language);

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
        out << TextOf(Text::Usage, language) << Qt::flush;
        return kSuccess;
    }
    if (options.fault) {
        const QString message = TextOf(*options.fault, language);
        err << (message.contains("%1") ? message.arg(options.faultArgument) : message) << Qt::endl;
        return kUsage;
    }
    if (const auto named = options.Value("--language"); named && !settings::LanguageCode(*named)) {
        err << TextOf(Text::UnknownLanguage, language).arg(*named) << Qt::endl;
        return kUsage;
    }
    if (const QString note = settings::RootNote(resolved); !note.isEmpty()) err << note << Qt::endl;
    if (resolved.rootRefused) return kUsage;
    if (settingsUnreadable) {
        err << TextOf(Text::UnreadableSettings, language).arg(settingsPath) << Qt::endl;
        return kFailure;
    }

    ConsoleInteraction console(err);
    const platform::UserInteractionScope answeredByTheConsole(console);
    return Release(options, resolved, out, err).Run();
}

}  // namespace cli
