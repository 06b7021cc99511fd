#include "cli/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <optional>

#include "build_version.h"
#include "cli/cli_texts.h"
#include "cli/console_interaction.h"
#include "logic/bundle/bundle_inspection.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/release/release_steps.h"
#include "logic/release/release_templates.h"
#include "logic/release/release_texts.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/settings/root_urls.h"
#include "logic/settings/settings_file.h"
#include "platform/shell.h"
#include "util/files.h"
#include "util/text_functions.h"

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

// The language as the windows would choose it: the system's, then the settings file's.
int LanguageOf(const std::optional<settings::ReadValues>& read) {
    int language = AutoLangModule::GetAutomaticLangage();
    if (read) {
        language = read->langage;
        if (read->automatic && *read->automatic)
            language = text::LeadingInteger(AutoLangModule::kAutoLangage());
    }
    return language;
}

std::optional<int> LanguageCode(const QString& name) {
    const QString code = name.toLower();
    if (code == "en" || code == "0") return 0;
    if (code == "fr" || code == "1") return 1;
    if (code == "de" || code == "2") return 2;
    return std::nullopt;
}

// The Sparkle.framework folder, ending with "/": named on the command line (the framework itself or the
// folder above it) or kept in the settings.
QString FrameworkFolder(const Options& options, const std::optional<settings::ReadValues>& read) {
    QString folder;
    if (const auto named = options.Value("--sparkle")) {
        folder = QFileInfo(*named).absoluteFilePath();
        if (!folder.endsWith('/')) folder += '/';
        if (!install::IsAcceptedFrameworkPath(folder) && QFileInfo(folder + "Sparkle.framework").isDir())
            folder += "Sparkle.framework/";
    } else if (read && read->sparkleFolderPath && read->sparkleFolderKnown.value_or(true)) {
        folder = *read->sparkleFolderPath;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !install::IsAcceptedFrameworkPath(folder))
        return {};
    return folder.endsWith('/') ? folder : folder + '/';
}

class Release {
public:
    Release(const Options& options, QTextStream& out, QTextStream& err, int language)
        : options_(options), out_(out), err_(err), language_(language) {}

    int Run(const std::optional<settings::ReadValues>& read);

private:
    QString T(Text text) const { return TextOf(text, language_); }
    int Fail(const QString& message) {
        err_ << message << Qt::endl;
        return kFailure;
    }
    void Say(const QString& message) { err_ << message << Qt::endl; }
    bool WriteText(const QString& path, const QString& content);

    const Options& options_;
    QTextStream& out_;
    QTextStream& err_;
    int language_;
};

bool Release::WriteText(const QString& path, const QString& content) {
    if (options_.dryRun) {
        // The release texts separate their lines with carriage returns, which a terminal would print
        // over each other: shown, they end with line feeds.
        QString shown = content;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        out_ << T(Text::WouldWrite).arg(path) << "\n" << shown << "\n" << Qt::flush;
        return true;
    }
    const int code = files::WriteFileAtomically(path, content.toUtf8());
    if (code != files::kNoError) {
        Say(TamselBasic::WriteFileError + QString::fromUtf8("n°") + QString::number(code) + " " + path);
        return false;
    }
    Say(T(Text::Written).arg(path));
    return true;
}

int Release::Run(const std::optional<settings::ReadValues>& read) {
    const release::BundleFacts bundle = release::InspectBundle(QFileInfo(options_.bundle).absoluteFilePath());
    const QString shownName = QDir::toNativeSeparators(options_.bundle);
    if (!QFileInfo::exists(bundle.bundleFolder)) return Fail(T(Text::NoSuchBundle).arg(shownName));
    if (!bundle.problem.isEmpty()) return Fail(bundle.problem);
    if (!bundle.readable || !bundle.isApplication) return Fail(shownName + TamselBasic::StrNotAnApp);

    const QString frameworkFolder = FrameworkFolder(options_, read);
    if (frameworkFolder.isEmpty()) return Fail(T(Text::NoSparkleFolder));
    TamselBasic::SparkleFolderItemIsKnown = true;
    TamselBasic::SparkleFolderPath = frameworkFolder;
    const QString sparkleFolder = install::SparkleFolder();
    if (!QFileInfo(sparkleFolder + "sign_update.rb").isFile() ||
        !QFileInfo(sparkleFolder + "dsa_priv.pem").isFile())
        return Fail(T(Text::NoSigningFiles).arg(sparkleFolder));

    const release::Signing signing = release::SigningFor(bundle.bundleFolder, bundle.releaseFolder,
                                                         bundle.prgNameSS, bundle.version, sparkleFolder);
    if (!QFileInfo(signing.publicKey).isFile()) return Fail(T(Text::NotPrepared).arg(shownName));

    // The root in use and its nickname, as the windows would take them from the settings.
    RootUrls roots;
    roots.RootAdr = {TamselBasic::StrAAA};
    roots.NickName = {QStringLiteral("Actual site")};
    if (read && read->roots && !read->roots->RootAdr.isEmpty()) roots = *read->roots;
    roots.UseRoot(roots.SelectedRoot >= 0 && roots.SelectedRoot < roots.RootAdr.size() ? roots.SelectedRoot
                                                                                       : 0);
    if (const auto root = options_.Value("--root")) {
        const qsizetype known = roots.RootAdr.indexOf(*root);
        TamselBasic::StrBBB = *root;
        TamselBasic::ServerNickName = known >= 0 ? roots.NickName.value(known) : QString();
    }
    if (const auto nickname = options_.Value("--nickname")) TamselBasic::ServerNickName = *nickname;

    const QString folderName = options_.Value("--folder").value_or(bundle.prgNameSS);
    const QString base =
        release::ReleaseBaseAddress(TamselBasic::StrPlistPath, folderName, TamselBasic::StrBBB);
    const QString allVersions =
        release::AllVersionsText(options_.Value("--version-linux").value_or(bundle.version), bundle.version,
                                 options_.Value("--version-windows").value_or(bundle.version));
    release::FeedValues values = release::FeedValuesFor(base, bundle.prgNameSS, bundle.version);

    // Info.plist first: the archive holds the bundle as it is released. An unchanged file is left as it
    // is, so that a release made again does not touch the bundle.
    const QString plist = release::ReleaseInfoPlist(bundle.plistText, values.feedAddress);
    if (!bundle::HasSparkleEntries(plist, values.feedAddress)) {
        Say(bundle::SparkleEntriesMissingMessage());
        return Fail(T(Text::ReleaseFailed));
    }
    QByteArray current;
    if (files::ReadWholeFile(bundle.infoPlistPath, current) == files::kNoError && current == plist.toUtf8()) {
        Say(T(Text::Unchanged).arg(bundle.infoPlistPath));
    } else if (!WriteText(bundle.infoPlistPath, plist)) {
        return Fail(T(Text::ReleaseFailed));
    }

    const QString firstFeedPath = bundle.releaseFolder + release::FirstFeedFileName(bundle.prgNameSS);
    const QString secondFeedPath = bundle.releaseFolder + release::SecondFeedFileName(bundle.prgNameSS);
    const QString notesPath = bundle.releaseFolder + release::ReleaseNotesFileName(bundle.prgNameSS);
    const QString heading =
        release::ReleaseNotesHeading(TamselBasic::StrUpDateSource, TamselBasic::ServerNickName);
    const QString notes =
        release::FillReleaseNotes(release::ReleaseNotesTemplate(), heading, allVersions, bundle.prgName);

    if (options_.dryRun) {
        // Length and signature exist only once the archive is made: their tokens stay in the feeds.
        out_ << T(Text::WouldWrite).arg(signing.archive) << "\n\n";
        values.length = QStringLiteral("LLLLLL");
        WriteText(firstFeedPath, release::FillFirstFeed(release::FirstFeedTemplate(), values, bundle.version,
                                                        QStringLiteral("SSSSSS")));
        WriteText(secondFeedPath, release::FillSecondFeed(release::SecondFeedTemplate(), values));
        WriteText(notesPath, notes);
        return kSuccess;
    }

    // The Sparkle folder's signing script and the public key beside the bundle, as the windows leave them.
    install::PlaceReleaseFiles(bundle.releaseFolder);

    Say(Brisvane_II_Module::HintText(Brisvane_II_Module::Hint::CreateFile) +
        release::ArchiveFileName(bundle.prgNameSS, bundle.version));
    const release::ReleaseNames names{bundle.prgName, bundle.prgNameSS};
    const release::ArchiveAttempt attempt = release::CompressBundle(bundle.bundleFolder);
    QString failure = attempt.failure;
    if (!attempt.path.isEmpty())
        values.length = release::RenameToReleaseName(attempt.path, names, "_" + bundle.version, &failure);
    if (values.length.isEmpty()) {
        Say(release::ArchiveFailedText(failure));
        return Fail(T(Text::ReleaseFailed));
    }

    Say(Brisvane_II_Module::HintText(Brisvane_II_Module::Hint::CreateSignature).trimmed());
    const release::SigningOutcome signed_ =
        release::SignArchive(signing, [this](const QString& command) -> std::optional<QString> {
            const platform::ShellResult run = platform::SystemShell().Run(command);
            if (run.exitStatus == 0) return QString::fromUtf8(run.standardOutput);
            Say(T(Text::SigningFailed).arg(run.exitStatus));
            const QString detail = QString::fromUtf8(run.standardError).trimmed();
            if (!detail.isEmpty()) Say(detail);
            return std::nullopt;
        });
    if (signed_.signedInProcess) Say(release::SignedInProcessText(language_).trimmed());
    if (!signed_.verified) {
        Say(signed_.keyProblem != release::PrivateKeyProblem::kNone
                ? release::PrivateKeyProblemText(language_, signed_.keyProblem, signing.privateKey)
                : release::NotCorrectlySignedMessage());
        return Fail(T(Text::ReleaseFailed));
    }

    bool written = WriteText(firstFeedPath, release::FillFirstFeed(release::FirstFeedTemplate(), values,
                                                                   bundle.version, signed_.signature));
    written =
        WriteText(secondFeedPath, release::FillSecondFeed(release::SecondFeedTemplate(), values)) && written;
    written = WriteText(notesPath, notes) && written;
    if (!written) return Fail(T(Text::ReleaseIncomplete));
    Say(T(Text::ReleaseReady).arg(bundle.releaseFolder));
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

    int language = LanguageOf(read);
    std::optional<int> named;
    if (const auto value = options.Value("--language")) {
        named = LanguageCode(*value);
        if (named) language = *named;
    }
    TamselBasic::Langage = language;
    TamselBasic::SetLangage();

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
    if (options.Value("--language") && !named) {
        err << TextOf(Text::UnknownLanguage, language).arg(*options.Value("--language")) << Qt::endl;
        return kUsage;
    }
    if (settingsUnreadable) {
        err << TextOf(Text::UnreadableSettings, language).arg(settingsPath) << Qt::endl;
        return kFailure;
    }

    ConsoleInteraction console(err);
    platform::SetUserInteraction(&console);
    const int status = Release(options, out, err, language).Run(read);
    platform::SetUserInteraction(nullptr);
    return status;
}

}  // namespace cli
