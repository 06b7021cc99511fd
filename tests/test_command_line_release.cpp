// The command line of a build server: prepare and release make the same files as the windows' road
// (opening, then the four Saves), and refuse with a message and a non-zero status when the command line,
// the bundle, the keys or the signature is wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/app.h"
#include "cli/command_line.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/release/release_messages.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/settings/root_urls.h"
#include "logic/settings/settings_file.h"
#include "logic/settings/settings_reading.h"
#include "logic/signature/signature_scheme.h"
#include "support/bundle_fixture.h"
#include "support/manual_clock.h"
#include "support/release_expectations.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"
#include "util/files.h"

namespace {

// status stays -1 until cli::Run returns its exit status; out and err collect what it wrote to
// standard output and standard error.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Runs the command line in-process, with both output streams written into the outcome's strings
// rather than a terminal.
Outcome RunCommandLine(const QStringList& arguments) {
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.status = cli::Run(arguments, out, err);
    return outcome;
}

// The same with input as standard input.
Outcome RunCommandLine(const QStringList& arguments, QByteArray input) {
    // input is taken by value, so the buffer reads a copy owned by this call; it is opened
    // read-only before cli::Run reads it as standard input.
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    outcome.status = cli::Run(arguments, out, err, in);
    return outcome;
}

// Gives the first value of the attribute in the feed, DSA by default, or an empty string when the
// feed has none.
QString SignatureIn(const QByteArray& feed, const QString& attribute = "sparkle:dsaSignature") {
    return QRegularExpression(attribute + "=\"([^\"]+)\"").match(QString::fromUtf8(feed)).captured(1);
}

// Gives the text of the string element that follows the SUPublicEDKey key, allowing any white
// space, line breaks included, between the two elements.
QString EdPublicKeyIn(const QByteArray& infoPlist) {
    return QRegularExpression("<key>SUPublicEDKey</key>\\s*<string>([^<]*)</string>")
        .match(QString::fromUtf8(infoPlist))
        .captured(1);
}

// Folder of EdDSA key fixtures: a public key and two exported forms of its private key, used
// interchangeably below.
const QString kEdFixtures = QStringLiteral(TEST_SOURCE_DIR "/fixtures/sparkle-eddsa/");

// The files of a release, as bytes.
struct ReleaseFiles {
    // In order: the bundle's Info.plist, the zip archive, the first feed (the name with the "X"
    // prefix), the second feed and the release notes page.
    QByteArray infoPlist, archive, firstFeed, secondFeed, notes;
};

// Each test gets a fresh temporary folder with a Sparkle folder under "Tools/" and the bundle "My
// App.app", version 1.2.0, under "Releases/". From that bundle the release files are named
// My_App_1.2.0.zip, XMy_App.xml, My_App.xml and DescriptionMy_App.html: the blank becomes "_", and
// the version goes into the archive's name.
class CommandLineRelease : public ::testing::Test {
protected:
    void SetUp() override {
        TamselBasic::Langage = 0;
        TamselBasic::SetLangage();
        // Every folder path here ends with "/", so file names are appended directly.
        root_ = temporary_.path() + "/";
        apps_ = root_ + "Releases/";
        sparkle_ = fixture::MakeSparkleCocoa(root_ + "Tools/");
        spec_.name = "My App.app";
        spec_.bundleVersion = "1.2.0";
        bundle_ = fixture::MakeBundle(apps_, spec_);
        settingsFile_ = root_ + "settings.txt";
    }

    // A settings file whose root in use is "mySite/", nicknamed "Actual site", and which knows the
    // Sparkle folder, as the windows leave it.
    void WriteSettings(int language = 0) {
        settings::Values values;
        values.langage = language;
        values.roots.RootAdr = {"elsewhere/", "mySite/"};
        values.roots.NickName = {"Other site", "Actual site"};
        // Index 1 selects the second root, so the root in use is "mySite/", nicknamed "Actual
        // site".
        values.roots.SelectedRoot = 1;
        values.sparkleFolderKnown = true;
        values.sparkleFolderPath = sparkle_.framework;
        fixture::WriteFile(settingsFile_, settings::Format(values));
    }

    // The bundle as the windows' open step leaves it: real keys and the public key in its resources.
    void PrepareBundle() {
        // A failing ASSERT in this helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(fixture::GenerateRealKeys(sparkle_));
        // The bundle's resources get the public key of the pair just made in the Sparkle folder,
        // so its signatures verify against it.
        fixture::WriteFile(bundle_ + "Contents/Resources/dsa_pub.pem",
                           fixture::ReadFile(sparkle_.folder + "dsa_pub.pem"));
    }

    // The whole windowed road of the bundle (bundle_ unless named), from "Open an application" to the fourth
    // Save, into the folder "MyApp" under "mySite/".
    void ReleaseInTheWindows(QString bundle = {}) {
        if (bundle.isEmpty()) bundle = bundle_;
        // These globals are set the way reading the settings file would set them, so the windows
        // release to the same root and nickname as the command line.
        TamselBasic::StrBBB = "mySite/";
        TamselBasic::ServerNickName = "Actual site";
        TamselBasic::SparkleFolderItemIsKnown = true;
        TamselBasic::SparkleFolderPath = sparkle_.framework;
        // Points the windows' preferences file into the temporary folder.
        App::Instance().PrefFile = root_ + "window-settings.txt";
        MW& mw = MW::Instance();
        ScriptedUserInteraction ui;
        // The script answers in order: the bundle is chosen in the open dialog, the next message
        // gets OK, and the version dialog gets Linux 1.2.1 and Windows 1.1.9 before its OK is
        // clicked.
        ui.ChooseItem(bundle)
            .AnswerMessage(platform::kOKPressed)
            .OnModal("WAskVersions", [](QDialog& dialog) {
                auto& versions = static_cast<WAskVersions&>(dialog);
                versions.TFLinux->setText("1.2.1");
                versions.TFWindows->setText("1.1.9");
                versions.PBOk->click();
            });
        mw.PBOpenApp_Action();
        // Opening must end at stage 1, or the Saves below would act at another stage.
        ASSERT_EQ(mw.gEdit, 1);
        mw.EFFolderName->setText("MyApp");
        mw.PBUpdate_Action();
        // Messages of the opening and the update are dropped, so only those of the four Saves are
        // checked.
        ui.messages.clear();
        mw.PBSave_Action();
        mw.PBSave_Action();
        mw.PBSave_Action();
        // The OK answer is queued just before the fourth Save, the only one that shows a message,
        // and the check below requires exactly StrAbetterHTML.
        ui.AnswerMessage(platform::kOKPressed);
        mw.PBSave_Action();
        ASSERT_EQ(ui.MessageTexts(), QStringList{TamselBasic::StrAbetterHTML});
        // Every scripted answer has been used.
        ASSERT_TRUE(ui.ScriptDone());
    }

    ReleaseFiles ReadRelease() const {
        return {fixture::ReadFile(bundle_ + "Contents/Info.plist"),
                fixture::ReadFile(apps_ + "My_App_1.2.0.zip"), fixture::ReadFile(apps_ + "XMy_App.xml"),
                fixture::ReadFile(apps_ + "My_App.xml"), fixture::ReadFile(apps_ + "DescriptionMy_App.html")};
    }

    // Each of the four files must exist, so a run that skipped one of them fails here.
    void RemoveReleaseFiles() const {
        for (const char* name : {"My_App_1.2.0.zip", "XMy_App.xml", "My_App.xml", "DescriptionMy_App.html"})
            ASSERT_TRUE(QFile::remove(apps_ + name)) << name;
    }

    // The archive is left out; callers check it separately where it matters.
    bool AnyFeedWritten() const {
        return QFileInfo::exists(apps_ + "XMy_App.xml") || QFileInfo::exists(apps_ + "My_App.xml") ||
               QFileInfo::exists(apps_ + "DescriptionMy_App.html");
    }

    QTemporaryDir temporary_;
    QString root_;
    QString apps_;
    QString bundle_;
    QString settingsFile_;
    fixture::BundleSpec spec_;
    fixture::SparkleFolder sparkle_;
    ManualClock clock_;  // the feeds' date, the same in the windows and on the command line
};

// Runs twice: once with the root, nickname and Sparkle folder read from the settings file, and
// once with them given as options over an empty settings file. Each pass releases in the windows
// first, removes those four files and releases again from the command line into the same folder.
TEST_F(CommandLineRelease, WritesTheFilesOfTheFourSaves) {
    // The root, its nickname and the Sparkle folder come from the settings file, or from the options.
    const QStringList common = {"release",         bundle_,      "--folder",          "MyApp",
                                "--version-linux", "1.2.1",      "--version-windows", "1.1.9",
                                "--settings",      settingsFile_};
    const QStringList byOptions = {"--root",      "mySite/",   "--nickname",
                                   "Actual site", "--sparkle", sparkle_.folder};
    // Each pass gets its own temporary folder, and the fixture's paths are pointed into it; the
    // folder is removed at the end of the pass.
    for (const bool fromOptions : {false, true}) {
        SCOPED_TRACE(fromOptions ? "options" : "settings file");
        QTemporaryDir run;
        root_ = run.path() + "/";
        apps_ = root_ + "Releases/";
        sparkle_ = fixture::MakeSparkleCocoa(root_ + "Tools/");
        bundle_ = fixture::MakeBundle(apps_, spec_);
        settingsFile_ = root_ + "settings.txt";
        PrepareBundle();
        if (fromOptions) {
            fixture::WriteFile(settingsFile_, "");  // neither a root nor a Sparkle folder in it
        } else {
            WriteSettings();
        }

        ReleaseInTheWindows();
        const ReleaseFiles windowed = ReadRelease();
        // The windows' Info.plist stays in the bundle, so the command line finds it already as it
        // would write it.
        RemoveReleaseFiles();

        QStringList arguments = common;
        // common and byOptions were built from the paths set in SetUp, so the bundle, settings and
        // Sparkle paths are replaced with this pass's paths.
        arguments[1] = bundle_;
        arguments[arguments.indexOf("--settings") + 1] = settingsFile_;
        if (fromOptions) {
            arguments += byOptions;
            arguments[arguments.indexOf("--sparkle") + 1] = sparkle_.folder;
        }
        const Outcome outcome = RunCommandLine(arguments);
        ASSERT_EQ(outcome.status, cli::kSuccess) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains("The release is ready in " + apps_)) << outcome.err.toStdString();
        // The windows saved the same Info.plist: the bundle is left as it is.
        EXPECT_TRUE(outcome.err.contains("Unchanged: " + bundle_ + "Contents/Info.plist"));
        const ReleaseFiles released = ReadRelease();

        EXPECT_EQ(released.infoPlist, windowed.infoPlist);
        EXPECT_TRUE(windowed.infoPlist.contains("<string>https://mySite/MyApp/XMy_App.xml</string>"));
        ASSERT_FALSE(released.archive.isEmpty());
        // Compared as a bool so that a failure does not print both archives byte by byte.
        EXPECT_TRUE(released.archive == windowed.archive) << "the archives differ";
        EXPECT_EQ(released.secondFeed, windowed.secondFeed);
        EXPECT_EQ(released.notes, windowed.notes);
        // The expected notes page has its versions placeholder filled with the three versions
        // given, the Mac one taken from the bundle.
        EXPECT_EQ(released.notes, expected::ReleaseNotesPage("Source of the update", "Actual site")
                                      .replace(expected::kAllVersions,
                                               "Linux version:1.2.1/Mac version:1.2.0/Windows version:1.1.9")
                                      .toUtf8());

        // DSA signatures differ from one signing to the next: apart from it the feeds are the same,
        // and both signatures verify with the application's key.
        const QString windowedSignature = SignatureIn(windowed.firstFeed);
        // The signature must be found, or the masked comparison below would hold trivially.
        const QString signature = SignatureIn(released.firstFeed);
        ASSERT_FALSE(signature.isEmpty());
        // Each feed's own signature is replaced by "SIGNATURE" before comparing, so any other
        // difference still fails.
        EXPECT_EQ(QString::fromUtf8(released.firstFeed).replace(signature, "SIGNATURE"),
                  QString::fromUtf8(windowed.firstFeed).replace(windowedSignature, "SIGNATURE"));
        const QString publicKey = bundle_ + "Contents/Resources/dsa_pub.pem";
        EXPECT_TRUE(expected::SignatureVerifies(apps_ + "My_App_1.2.0.zip", signature, publicKey, root_));
        EXPECT_TRUE(
            expected::SignatureVerifies(apps_ + "My_App_1.2.0.zip", windowedSignature, publicKey, root_));
    }
}

// Without --settings, the file in the user's configuration folder is read. A named pipe is made
// there; the file is removed first because mkfifo fails on an existing path. The dry run must
// return without waiting on the pipe, warn once, and use the root given as an option. The pipe is
// removed at the end.
TEST_F(CommandLineRelease, TheUsersOwnSettingsFileRefusedLeavesTheDefaultsInUse) {
    PrepareBundle();
    // Without --settings the file of the configuration folder is read: a pipe there is not waited for,
    // and the command goes on with the defaults, as the windows do.
    const QString own = settings::DefaultFilePath();
    ASSERT_TRUE(QDir().mkpath(settings::DefaultFolder()));
    QFile::remove(own);
    ASSERT_EQ(mkfifo(QFile::encodeName(own).constData(), 0600), 0);
    const Outcome outcome = RunCommandLine({"release", bundle_, "--dry-run", "--root", "defaultSite/",
                                            "--sparkle", sparkle_.framework, "--language", "en"});
    EXPECT_EQ(outcome.status, cli::kSuccess) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.startsWith("Feedsmith_II: The settings file " + own +
                                       " is not a regular file (it is a pipe, a device or a socket): it is "
                                       "not read. The default settings are in use.\n"))
        << outcome.err.toStdString();
    // With no --folder, the feed address uses the folder "My_App", named after the bundle.
    EXPECT_TRUE(outcome.out.contains("defaultSite/My_App/XMy_App.xml</string>")) << outcome.out.toStdString();
    QFile::remove(own);
}

// A dry run must report every file it would write and change none of them; the real run after it,
// without --folder or versions, patches the bundle's Info.plist and fills every version with the
// bundle's own, 1.2.0.
TEST_F(CommandLineRelease, ABundleNotYetPatchedGetsItsFeedEntriesAndADryRunWritesNothing) {
    PrepareBundle();
    WriteSettings();
    const QByteArray plistBefore = fixture::ReadFile(bundle_ + "Contents/Info.plist");

    // A root typed with its scheme and without its "/" is the settings file's root in use, and is said so.
    const Outcome dry = RunCommandLine(
        {"release", bundle_, "--settings", settingsFile_, "--dry-run", "--root", "https://mySite"});
    ASSERT_EQ(dry.status, cli::kSuccess) << dry.err.toStdString();
    EXPECT_TRUE(dry.err.startsWith(
        "Feedsmith_II: " + settings::RootChangedText(0, "https://mySite", "mySite/") + "\n"))
        << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains("<h3>Source of the update: Actual site</h3>"));
    for (const char* name : {"My App.app/Contents/Info.plist", "My_App_1.2.0.zip", "XMy_App.xml",
                             "My_App.xml", "DescriptionMy_App.html"}) {
        EXPECT_TRUE(dry.out.contains("Would write " + apps_ + name)) << name;
    }
    EXPECT_TRUE(dry.out.contains("<string>https://mySite/My_App/XMy_App.xml</string>"));
    // What only the archive will tell is said in words, in both feeds.
    EXPECT_EQ(dry.out.count("length=\"(the archive's size)\""), 2);
    EXPECT_TRUE(dry.out.contains("sparkle:dsaSignature=\"(its signature)\""));
    EXPECT_FALSE(dry.out.contains("LLLLLL") || dry.out.contains("SSSSSS"));
    // The feeds' carriage returns are shown as line ends that a terminal keeps apart.
    EXPECT_FALSE(dry.out.contains('\r'));
    EXPECT_TRUE(dry.out.contains("<?xml version=\"1.0\" encoding=\"utf-8\"?> \n<rss version=\"2.0\""));
    // After the dry run, the bundle, the archive and the feeds are as before.
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Info.plist"), plistBefore);
    EXPECT_FALSE(QFileInfo::exists(apps_ + "My_App_1.2.0.zip"));
    EXPECT_FALSE(AnyFeedWritten());

    // Without --folder the release folder is named after the program, as in the windows.
    const Outcome outcome = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
    ASSERT_EQ(outcome.status, cli::kSuccess) << outcome.err.toStdString();
    // The Info.plist is patched with the feed's address on the line after the SUFeedURL key,
    // indented by three blanks.
    EXPECT_TRUE(fixture::ReadFile(bundle_ + "Contents/Info.plist")
                    .contains("<key>SUFeedURL</key>\n   <string>https://mySite/My_App/XMy_App.xml</string>"));
    EXPECT_TRUE(fixture::ReadFile(apps_ + "My_App.xml").contains("https://mySite/My_App/My_App_1.2.0.zip"));
    // The Linux and Windows versions default to the Mac version when none is given.
    EXPECT_TRUE(fixture::ReadFile(apps_ + "DescriptionMy_App.html")
                    .contains("Linux version:1.2.0/Mac version:1.2.0/Windows version:1.2.0"));
}

// Every refusal must exit with its status, print exactly the one message with the "Feedsmith_II: "
// prefix, print nothing on standard output, and leave the bundle, the archive and the feeds
// untouched. Cases that name no --language take the settings file's language, English.
TEST_F(CommandLineRelease, AWrongCommandLineOrBundleIsRefusedWithAMessage) {
    const QString document = fixture::MakeDocument(root_);
    // Its private key is there but cannot sign, so a run with it gets past the key check and
    // reaches the bundle check.
    fixture::SparkleFolder marked = fixture::MakeSparkleCocoa(root_ + "Marked/", {.privateKey = true});
    // SetUp's bundle is never prepared here, so its resources have no dsa_pub.pem; SetUp's Sparkle
    // folder has no private key either.
    const QString unprepared = bundle_;  // no public key in its resources
    WriteSettings();
    const QByteArray plistBefore = fixture::ReadFile(bundle_ + "Contents/Info.plist");
    // A settings file named on the command line that cannot be one: a pipe nobody writes to (it held
    // the program) and a file far larger than any settings (sparse: nothing is written).
    const QString pipe = root_ + "pipe.txt";
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = root_ + "huge.txt";
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(settings::kMaxSettingsFileSize + 1));
    }

    struct Case {
        const char* what;
        QStringList arguments;
        int status;
        QString message;
    };
    // Usage faults exit with kUsage, and problems found with the files exit with kFailure.
    const Case cases[] = {
        {"no bundle",
         {"release", "--language", "en"},
         cli::kUsage,
         "Name the application bundle to release (see --help)."},
        {"unknown option",
         {"release", bundle_, "--bogus", "--language", "en"},
         cli::kUsage,
         "Unknown option: --bogus (see --help)."},
        {"option without its value",
         {"release", bundle_, "--language", "en", "--folder"},
         cli::kUsage,
         "The option --folder needs a value."},
        {"option where its value should be",
         {"release", bundle_, "--folder", "--language", "en"},
         cli::kUsage,
         "The option --folder needs a value."},
        {"two bundles",
         {"release", bundle_, bundle_, "--language", "en"},
         cli::kUsage,
         "Unexpected argument: " + bundle_ + " (one bundle at a time)."},
        {"unknown language",
         {"release", bundle_, "--language", "xx"},
         cli::kUsage,
         "Unknown language: xx (en, fr or de)."},
        {"a root that cannot be part of an address",
         {"release", bundle_, "--root", "my site/", "--language", "en"},
         cli::kUsage,
         settings::RootRefusedText(0, "my site/")},
        {"in French",
         {"release", bundle_, "--bogus", "--language", "fr"},
         cli::kUsage,
         QString::fromUtf8("Option inconnue : --bogus (voir --help).")},
        {"missing settings file",
         {"release", bundle_, "--settings", root_ + "none.txt", "--language", "en"},
         cli::kFailure,
         "The settings file " + root_ + "none.txt cannot be read."},
        {"a pipe as the settings file",
         {"release", bundle_, "--settings", pipe, "--language", "en"},
         cli::kFailure,
         "The settings file " + pipe +
             " is not a regular file (it is a pipe, a device or a socket): it is not read."},
        {"a settings file larger than 1 MB",
         {"release", bundle_, "--settings", huge, "--language", "de"},
         cli::kFailure,
         QString::fromUtf8(
             "Die Einstellungsdatei %1 ist größer als 1 MB, weit mehr als Einstellungen brauchen: "
             "Sie wird nicht gelesen.")
             .arg(huge)},
        {"no such bundle",
         {"release", root_ + "Gone.app", "--settings", settingsFile_},
         cli::kFailure,
         root_ + "Gone.app does not exist."},
        {"a document",
         {"release", document, "--settings", settingsFile_},
         cli::kFailure,
         document + " is not an application..."},
        {"no Sparkle folder",
         {"release", bundle_, "--settings", settingsFile_, "--sparkle", root_},
         cli::kFailure,
         "The Sparkle.framework folder is not known: name it with --sparkle, or choose it once in the "
         "windows."},
        {"no private key",
         {"release", bundle_, "--settings", settingsFile_},
         cli::kFailure,
         "The folder " + sparkle_.folder + " lacks sign_update.rb or the private key dsa_priv.pem."},
        {"not prepared",
         {"release", unprepared, "--settings", settingsFile_, "--sparkle", marked.framework},
         cli::kFailure,
         unprepared + " is not prepared for updates: its resources lack the public key dsa_pub.pem. Prepare "
                      "it first (Feedsmith_II prepare, or once in the windows)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunCommandLine(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, "Feedsmith_II: " + c.message + "\n");
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Info.plist"), plistBefore);
    // Neither an archive named after the full bundle name nor one named the usual way was made.
    EXPECT_FALSE(QFileInfo::exists(apps_ + "My App.app.zip"));
    EXPECT_FALSE(QFileInfo::exists(apps_ + "My_App_1.2.0.zip"));
    EXPECT_FALSE(AnyFeedWritten());
}

// A signing script that fails, prints nothing or prints a signature that does not verify does not
// stop the release. The program signs the archive itself, reports what the script said before
// saying so, and the signature in the first feed verifies with the bundle's key.
TEST_F(CommandLineRelease, AScriptWithoutAGoodSignatureIsStoodInForByTheProgramAsInTheWindows) {
    PrepareBundle();
    WriteSettings();
    struct Case {
        const char* what;
        QByteArray script;  // the Sparkle folder's sign_update.rb
        QString said;       // what the script's run adds to the messages
    };
    const Case cases[] = {
        {"the script fails", "$stderr.puts 'no key'\nexit 3\n",
         "Feedsmith_II: The signing script failed (exit status 3).\nFeedsmith_II: no key\n"},
        {"the script prints an empty line", "puts ''\n", ""},
        // A valid signature, but of another file with another key.
        {"a signature of something else",
         "puts 'MCwCFCIHCIYYkfZavNzTitTW5tlRp/k5AhQ40poFytqcVhIYdCxQznaXeJPJDQ=='\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script is written executable (mode 0755) for each case.
        fixture::WriteFile(sparkle_.folder + "sign_update.rb", c.script, 0755);
        const Outcome outcome = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
        ASSERT_EQ(outcome.status, cli::kSuccess) << outcome.err.toStdString();
        // c.said comes between the signing line and the in-process line, so a script that says
        // nothing adds nothing between them.
        EXPECT_TRUE(outcome.err.contains("Feedsmith_II: Signing the archive My_App_1.2.0.zip\n" + c.said +
                                         "Feedsmith_II: " + release::SignedInProcessText(0).trimmed() + "\n"))
            << outcome.err.toStdString();
        const QString signature = SignatureIn(fixture::ReadFile(apps_ + "XMy_App.xml"));
        EXPECT_TRUE(expected::SignatureVerifies(apps_ + "My_App_1.2.0.zip", signature,
                                                bundle_ + "Contents/Resources/dsa_pub.pem", root_));
        // The copy beside the bundle is always the Sparkle folder's own script.
        EXPECT_EQ(fixture::ReadFile(apps_ + "sign_update.rb"), c.script);
        // The four release files are removed between cases, so each run writes them afresh.
        RemoveReleaseFiles();
    }
}

// The user's names reach no command line that a script builds of its own, whether the script quotes its
// arguments (the one of the framework's 1.x releases puts them into a shell line) or not.
TEST_F(CommandLineRelease, NoNameOfTheUsersRunsACommand) {
    // FEEDSMITH_MARK holds the path that "touch" would create if any name were run as a shell
    // command, so the file's absence shows that nothing ran. ${IFS} in a name expands to white
    // space in a shell, which keeps a literal blank out of the bundle's name.
    const QString mark = root_ + "ran";
    qputenv("FEEDSMITH_MARK", QFile::encodeName(mark));
    struct Case {
        const char* what;
        QString folder;  // holds the bundle
        QString bundle;
        bool legacyScript;
    };
    const Case cases[] = {
        {"a bundle's name, the 1.x script", "Named/", "$(touch${IFS}$FEEDSMITH_MARK).app", true},
        {"a folder's name, the 1.x script", "rel $(touch $FEEDSMITH_MARK) x/", "My App.app", true},
        {"a bundle's name, a script that quotes", "Quoted/", "$(touch${IFS}$FEEDSMITH_MARK).app", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::SparkleSpec sparkleSpec;
        sparkleSpec.legacyScripts = c.legacyScript;
        // Each case builds its own Sparkle folder inside the folder that holds the bundle, with
        // the legacy or the current scripts.
        sparkle_ = fixture::MakeSparkleCocoa(root_ + c.folder + "Tools/", sparkleSpec);
        // The keys are made in a separate folder and copied in, so the legacy case, whose key
        // script makes no key, still has a working pair.
        fixture::SparkleFolder keys = fixture::MakeSparkleCocoa(root_ + c.folder + "Keys/");
        ASSERT_TRUE(fixture::GenerateRealKeys(keys));
        for (const char* key : {"dsa_priv.pem", "dsa_pub.pem"})
            fixture::WriteFile(sparkle_.folder + key, fixture::ReadFile(keys.folder + key));
        spec_.name = c.bundle;
        const QString bundle = fixture::MakeBundle(root_ + c.folder, spec_);
        fixture::WriteFile(bundle + "Contents/Resources/dsa_pub.pem",
                           fixture::ReadFile(keys.folder + "dsa_pub.pem"));
        // Rewritten for each case, because the settings file names sparkle_, which changed.
        WriteSettings();

        const Outcome outcome = RunCommandLine({"release", bundle, "--settings", settingsFile_});
        EXPECT_EQ(outcome.status, cli::kSuccess) << outcome.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mark));
        // The mark is removed after each case, so one case's run cannot fail the next one.
        QFile::remove(mark);
    }
    qunsetenv("FEEDSMITH_MARK");
}

// A private key padded with 100 KiB of "#" is refused as too large, with the kTooLarge text. The
// script, replaced by one that writes the mark file, never runs, and no feed is written.
TEST_F(CommandLineRelease, AKeyFileLargerThanAnyKeyIsNeverGivenToTheScript) {
    PrepareBundle();
    WriteSettings();
    const QString privateKey = sparkle_.folder + "dsa_priv.pem";
    fixture::WriteFile(privateKey, fixture::ReadFile(privateKey) + QByteArray(100 * 1024, '#'));
    fixture::WriteFile(sparkle_.folder + "sign_update.rb", "File.write(ENV['FEEDSMITH_MARK'], 'ran')\n",
                       0755);
    // The mark path is set only for this run and unset right after it, before the checks.
    qputenv("FEEDSMITH_MARK", QFile::encodeName(root_ + "ran"));

    const Outcome outcome = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
    qunsetenv("FEEDSMITH_MARK");

    EXPECT_EQ(outcome.status, cli::kFailure);
    EXPECT_TRUE(outcome.err.contains(
        release::PrivateKeyProblemText(0, signature::PrivateKeyProblem::kTooLarge, privateKey)))
        << outcome.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root_ + "ran"));
    EXPECT_FALSE(AnyFeedWritten());
}

// Each failure leaves the published release byte for byte as it was, and no file of the new one beside it.
TEST_F(CommandLineRelease, AFailedStepKeepsTheEarlierReleaseAsItWas) {
    PrepareBundle();
    WriteSettings();
    const QStringList published = {"My_App_1.2.0.zip", "XMy_App.xml", "My_App.xml", "DescriptionMy_App.html"};
    // Each published file holds "published " followed by its own name, so any rewrite shows in the
    // comparison.
    for (const QString& name : published) fixture::WriteFile(apps_ + name, "published " + name.toUtf8());
    const auto nothingStaged = [&] {
        return QDir(apps_).entryList({".fsmtmp-*"}, QDir::AllEntries | QDir::Hidden).isEmpty();
    };
    const auto expectTheEarlierRelease = [&] {
        for (const QString& name : published)
            EXPECT_EQ(fixture::ReadFile(apps_ + name), "published " + name.toUtf8()) << name.toStdString();
        EXPECT_TRUE(nothingStaged());
    };
    const QString failed =
        "Feedsmith_II: The release was not made: the earlier archive, feeds and release notes are as they "
        "were.\n";
    const QByteArray ownKey = fixture::ReadFile(sparkle_.folder + "dsa_priv.pem");
    {
        SCOPED_TRACE("the private key is not the application's");
        QTemporaryDir other;
        // A pair made in another folder, so the private key signs but does not match the bundle's
        // public key.
        ASSERT_TRUE(signature::Dsa().WriteKeyPair(other.path() + "/").written);
        fixture::WriteFile(sparkle_.folder + "dsa_priv.pem",
                           fixture::ReadFile(other.path() + "/dsa_priv.pem"));
        const Outcome outcome = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
        EXPECT_EQ(outcome.status, cli::kFailure);
        EXPECT_TRUE(outcome.err.endsWith(release::NotCorrectlySignedMessage() + "\n" + failed))
            << outcome.err.toStdString();
        expectTheEarlierRelease();
    }
    {
        SCOPED_TRACE("the private key cannot sign");
        fixture::WriteFile(sparkle_.folder + "dsa_priv.pem", "not a key");
        const Outcome outcome = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
        EXPECT_EQ(outcome.status, cli::kFailure);
        const QString problem = release::PrivateKeyProblemText(0, signature::PrivateKeyProblem::kUnreadable,
                                                               sparkle_.folder + "dsa_priv.pem");
        EXPECT_TRUE(outcome.err.endsWith(problem + "\n" + failed)) << outcome.err.toStdString();
        expectTheEarlierRelease();
    }
    // The application's own key comes back before the last two cases, so they fail only at the
    // archiver and at the feed.
    fixture::WriteFile(sparkle_.folder + "dsa_priv.pem", ownKey);
    {
        SCOPED_TRACE("the archiver fails");
        // The archiver is replaced by a shell script that prints "disk on fire" and exits 1; the
        // path is restored right after the run, before any check.
        release::DittoProgram = root_ + "ditto";
        fixture::WriteFile(release::DittoProgram, "#!/bin/sh\necho 'disk on fire' >&2\nexit 1\n", 0755);
        const Outcome outcome = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
        release::DittoProgram = "/usr/bin/ditto";
        EXPECT_EQ(outcome.status, cli::kFailure);
        // The compression message is followed by the tool's exit status and its standard error.
        EXPECT_TRUE(outcome.err.endsWith(SparkleModule::StrErrorInCompression +
                                         "\nThe archiving tool failed (exit status 1): disk on fire\n" +
                                         failed))
            << outcome.err.toStdString();
        expectTheEarlierRelease();
    }
    {
        SCOPED_TRACE("a feed cannot be written");
        fixture::WriteFile(apps_ + "My_App.xml", "");
        // My_App.xml becomes a folder with an entry in it, so the second feed cannot be written
        // there; the error text used is the "in use" one.
        ASSERT_TRUE(QFile::remove(apps_ + "My_App.xml"));
        ASSERT_TRUE(QDir().mkpath(apps_ + "My_App.xml/in the way"));
        const Outcome outcome = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
        EXPECT_EQ(outcome.status, cli::kFailure);
        EXPECT_TRUE(outcome.err.contains(release::FileErrorText(files::kFileInUse, apps_ + "My_App.xml")))
            << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.endsWith(failed)) << outcome.err.toStdString();
        // The other three published files are still as they were.
        for (const char* name : {"My_App_1.2.0.zip", "XMy_App.xml", "DescriptionMy_App.html"})
            EXPECT_EQ(fixture::ReadFile(apps_ + name), "published " + QByteArray(name)) << name;
        EXPECT_TRUE(nothingStaged());
    }
}

// A name that every release file can carry releases whole; one that some release file could not carry is
// refused before anything is written, the bundle's Info.plist included.
TEST_F(CommandLineRelease, ALongNameReleasesWholeOrIsRefusedBeforeAnythingIsWritten) {
    // Each case gets its own bundle, so the public key is copied into each one here rather than
    // through PrepareBundle.
    ASSERT_TRUE(fixture::GenerateRealKeys(sparkle_));
    WriteSettings();
    const struct {
        int nameBytes;  // of the bundle's name without ".app"
        bool released;
    } cases[] = {{236, true}, {246, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameBytes);
        const QString name(c.nameBytes, 'A');
        const QString folder = root_ + QString::number(c.nameBytes) + "/";
        spec_.name = name + ".app";
        const QString bundle = fixture::MakeBundle(folder, spec_);
        fixture::WriteFile(bundle + "Contents/Resources/dsa_pub.pem",
                           fixture::ReadFile(sparkle_.folder + "dsa_pub.pem"));
        const QByteArray plistBefore = fixture::ReadFile(bundle + "Contents/Info.plist");

        const Outcome outcome = RunCommandLine({"release", bundle, "--settings", settingsFile_});

        const QStringList written = {name + "_1.2.0.zip", "X" + name + ".xml", name + ".xml",
                                     "Description" + name + ".html"};
        if (c.released) {
            EXPECT_EQ(outcome.status, cli::kSuccess) << outcome.err.toStdString();
            for (const QString& file : written) EXPECT_TRUE(QFileInfo(folder + file).isFile());
        } else {
            EXPECT_EQ(outcome.status, cli::kFailure);
            EXPECT_TRUE(outcome.err.contains(release::FileNameTooLongText(name + "_1.2.0.zip")))
                << outcome.err.toStdString();
            EXPECT_EQ(fixture::ReadFile(bundle + "Contents/Info.plist"), plistBefore);
            // After the refusal, the folder holds only the bundle: no staged, hidden or partial
            // file.
            EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                      QStringList{name + ".app"});
        }
    }
}

// What an archive holds: each entry's length, method, compressed size, CRC-32 and name; not its time.
QStringList ArchiveEntries(const QString& archive) {
    QProcess unzip;
    unzip.start("unzip", {"-v", archive});
    EXPECT_TRUE(unzip.waitForFinished(60000) && unzip.exitCode() == 0) << archive.toStdString();
    static const QRegularExpression entry(
        "^\\s*(\\d+\\s+\\S+\\s+\\d+)\\s+\\S+%\\s+\\S+\\s+\\S+\\s+([0-9a-f]{8})\\s+(.+)$");
    QStringList entries;
    for (const QString& line : QString::fromUtf8(unzip.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            entries << match.captured(1).simplified() + " " + match.captured(2) + " " + match.captured(3);
    }
    return entries;
}

// The command line's prepare and release run on one bundle, and the windows on another bundle in
// "Windows/". Both use the same Sparkle folder, so the keys that prepare makes are the ones the
// windows sign with. Prepare must report each step, and a second prepare must change nothing in
// the whole tree.
TEST_F(CommandLineRelease, PrepareThenReleaseMakeWhatTheWindowsRoadMakes) {
    WriteSettings();  // the Sparkle folder holds the scripts and no key yet
    const QString windowsApps = root_ + "Windows/";
    const QString windowsBundle = fixture::MakeBundle(windowsApps, spec_);
    const QStringList where = {"--folder", "MyApp", "--settings", settingsFile_};

    // The command line first: its prepare runs the key script, whose keys the windows then find.
    const Outcome prepared = RunCommandLine(QStringList{"prepare", bundle_} + where);
    ASSERT_EQ(prepared.status, cli::kSuccess) << prepared.err.toStdString();
    EXPECT_TRUE(prepared.out.isEmpty());
    EXPECT_EQ(prepared.err, "Feedsmith_II: Copied: " + bundle_ +
                                "Contents/MacOS/Sparkle.framework/\n"
                                "Feedsmith_II: generate_keys.rb made the key pair in the folder " +
                                sparkle_.folder +
                                "\n"
                                "Feedsmith_II: Written: " +
                                bundle_ +
                                "Contents/Info.plist\n"
                                "Feedsmith_II: " +
                                bundle_ + " is ready for release.\n");
    // Prepared again, the bundle stays as it is.
    const QStringList preparedTree = fixture::DescribeTree(root_);
    const Outcome again = RunCommandLine(QStringList{"prepare", bundle_} + where);
    ASSERT_EQ(again.status, cli::kSuccess) << again.err.toStdString();
    EXPECT_EQ(again.err, "Feedsmith_II: Unchanged: " + bundle_ +
                             "Contents/MacOS/Sparkle.framework/\n"
                             "Feedsmith_II: Unchanged: " +
                             bundle_ +
                             "Contents/Info.plist\n"
                             "Feedsmith_II: " +
                             bundle_ + " is ready for release.\n");
    EXPECT_EQ(fixture::DescribeTree(root_), preparedTree);

    const Outcome released =
        RunCommandLine(QStringList{"release", bundle_} + where +
                       QStringList{"--version-linux", "1.2.1", "--version-windows", "1.1.9"});
    ASSERT_EQ(released.status, cli::kSuccess) << released.err.toStdString();
    // The release finds the Info.plist that prepare wrote and leaves it alone.
    EXPECT_TRUE(released.err.startsWith("Feedsmith_II: Unchanged: " + bundle_ + "Contents/Info.plist\n"));

    ReleaseInTheWindows(windowsBundle);

    // The same bundle, the same files beside it, the same texts; the archives hold the same entries, and
    // each signature verifies with the key that its application carries.
    EXPECT_EQ(fixture::DescribeTree(bundle_), fixture::DescribeTree(windowsBundle));
    EXPECT_TRUE(
        fixture::ReadFile(bundle_ + "Contents/Info.plist").contains("https://mySite/MyApp/XMy_App.xml"));
    // The files copied beside each bundle, the second feed and the notes page are byte for byte
    // the same.
    for (const char* name : {"dsa_pub.pem", "sign_update.rb", "My_App.xml", "DescriptionMy_App.html"}) {
        EXPECT_EQ(fixture::ReadFile(apps_ + name), fixture::ReadFile(windowsApps + name)) << name;
    }
    const QStringList entries = ArchiveEntries(apps_ + "My_App_1.2.0.zip");
    // At least one archive entry lies under the framework's Versions/A inside the bundle, so the
    // framework copied by prepare is in the archive.
    EXPECT_TRUE(
        entries.filter(QRegularExpression(" My App\\.app/Contents/MacOS/Sparkle\\.framework/Versions/A/"))
            .size() > 0);
    EXPECT_EQ(entries, ArchiveEntries(windowsApps + "My_App_1.2.0.zip"));
    const QByteArray firstFeed = fixture::ReadFile(apps_ + "XMy_App.xml");
    const QByteArray windowedFirstFeed = fixture::ReadFile(windowsApps + "XMy_App.xml");
    const QString signature = SignatureIn(firstFeed);
    const QString windowedSignature = SignatureIn(windowedFirstFeed);
    ASSERT_FALSE(signature.isEmpty());
    EXPECT_EQ(QString::fromUtf8(firstFeed).replace(signature, "SIGNATURE"),
              QString::fromUtf8(windowedFirstFeed).replace(windowedSignature, "SIGNATURE"));
    EXPECT_TRUE(expected::SignatureVerifies(apps_ + "My_App_1.2.0.zip", signature,
                                            bundle_ + "Contents/Resources/dsa_pub.pem", root_));
    EXPECT_TRUE(expected::SignatureVerifies(windowsApps + "My_App_1.2.0.zip", windowedSignature,
                                            windowsBundle + "Contents/Resources/dsa_pub.pem", root_));
}

// Prepared for both signatures, the bundle names the EdDSA key made in the Sparkle folder; each choice of
// release signs with it (a bundle that names it is signed with EdDSA whatever the choice), and every
// signature verifies with the openssl command.
TEST_F(CommandLineRelease, EachChoiceOfSignaturesVerifiesIndependently) {
    WriteSettings();
    const QStringList where = {"--folder", "MyApp", "--settings", settingsFile_};
    const Outcome prepared = RunCommandLine(QStringList{"prepare", bundle_, "--signatures", "both"} + where);
    ASSERT_EQ(prepared.status, cli::kSuccess) << prepared.err.toStdString();
    const QString edKey = sparkle_.folder + "eddsa_priv.key";
    EXPECT_TRUE(prepared.err.contains("An EdDSA private key was made: " + edKey + ". Keep a copy"))
        << prepared.err.toStdString();
    // 0x0077 covers the group and other read, write and execute bits of Qt's permissions, so zero
    // means only the owner has any access.
    EXPECT_EQ(QFileInfo(edKey).permissions() & 0x0077, 0) << "readable by its owner only";
    const QString publicKey = EdPublicKeyIn(fixture::ReadFile(bundle_ + "Contents/Info.plist"));
    EXPECT_EQ(publicKey.toLatin1(), signature::EdDsa().PublicKeyOf(fixture::ReadFile(edKey)));
    // The key's text is kept so that the end of the test can show the three releases did not
    // replace it.
    const QByteArray keyText = fixture::ReadFile(edKey);

    const struct {
        const char* choice;
        bool dsa;
    } choices[] = {{"both", true}, {"eddsa", false}, {"dsa", true}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.choice);
        const Outcome released =
            RunCommandLine(QStringList{"release", bundle_, "--signatures", c.choice} + where);
        ASSERT_EQ(released.status, cli::kSuccess) << released.err.toStdString();
        const QByteArray feed = fixture::ReadFile(apps_ + "XMy_App.xml");
        const QString archive = apps_ + "My_App_1.2.0.zip";
        const QString edSignature = SignatureIn(feed, "sparkle:edSignature");
        EXPECT_TRUE(expected::EdSignatureVerifies(archive, edSignature, publicKey, root_))
            << feed.toStdString();
        EXPECT_EQ(feed.contains("sparkle:dsaSignature"), c.dsa);
        if (c.dsa) {
            EXPECT_TRUE(expected::SignatureVerifies(archive, SignatureIn(feed),
                                                    bundle_ + "Contents/Resources/dsa_pub.pem", root_));
            // Both attributes are in the same enclosure: the DSA one is followed by a carriage
            // return, twelve blanks and then the EdDSA attribute.
            EXPECT_TRUE(feed.contains("sparkle:dsaSignature=\"" + SignatureIn(feed).toLatin1() +
                                      "\"\r            sparkle:edSignature=\""))
                << "both in the one enclosure";
        }
        EXPECT_TRUE(feed.contains("length=\"" + QByteArray::number(QFileInfo(archive).size()) + "\""));
    }
    EXPECT_EQ(fixture::ReadFile(edKey), keyText) << "the key is never replaced";
}

// The windows sign as the preference says: with both, the Info.plist names the EdDSA key made for the
// release, and the first feed carries both signatures, each verified independently.
TEST_F(CommandLineRelease, TheWindowsSignWithBothWhenThePreferenceSaysSo) {
    PrepareBundle();
    // The preference is stored as the int value of the enum.
    TamselBasic::SignatureChoice = static_cast<int>(settings::Signatures::kBoth);
    ReleaseInTheWindows();
    const QString edKey = sparkle_.folder + "eddsa_priv.key";
    ASSERT_TRUE(QFileInfo::exists(edKey));
    EXPECT_EQ(QFileInfo(edKey).permissions() & 0x0077, 0);
    const ReleaseFiles files = ReadRelease();
    const QString publicKey = EdPublicKeyIn(files.infoPlist);
    EXPECT_EQ(publicKey.toLatin1(), signature::EdDsa().PublicKeyOf(fixture::ReadFile(edKey)));
    const QString archive = apps_ + "My_App_1.2.0.zip";
    EXPECT_TRUE(expected::EdSignatureVerifies(archive, SignatureIn(files.firstFeed, "sparkle:edSignature"),
                                              publicKey, root_))
        << files.firstFeed.toStdString();
    EXPECT_TRUE(expected::SignatureVerifies(archive, SignatureIn(files.firstFeed),
                                            bundle_ + "Contents/Resources/dsa_pub.pem", root_));
}

// With EdDSA alone the windows' open step needs no DSA key and makes none; a later release whose Sparkle
// folder holds another EdDSA key than the bundle's is refused at the Info.plist's Save, which writes
// nothing and stays where it was.
TEST_F(CommandLineRelease, TheWindowsWithEdDsaAloneNeedNoDsaKeyAndRefuseAnotherEdDsaKey) {
    TamselBasic::SignatureChoice = static_cast<int>(settings::Signatures::kEdDsa);
    ReleaseInTheWindows();
    for (const QString& file : {sparkle_.folder + "dsa_priv.pem", sparkle_.folder + "dsa_pub.pem",
                                bundle_ + "Contents/Resources/dsa_pub.pem", apps_ + "dsa_pub.pem"})
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    const ReleaseFiles files = ReadRelease();
    EXPECT_FALSE(files.infoPlist.contains("SUPublicDSAKeyFile")) << files.infoPlist.toStdString();
    EXPECT_FALSE(files.firstFeed.contains("dsaSignature"));
    const QString publicKey = EdPublicKeyIn(files.infoPlist);
    EXPECT_TRUE(expected::EdSignatureVerifies(
        apps_ + "My_App_1.2.0.zip", SignatureIn(files.firstFeed, "sparkle:edSignature"), publicKey, root_));

    const QString edKey = sparkle_.folder + "eddsa_priv.key";
    ASSERT_TRUE(QFile::remove(edKey));
    ASSERT_TRUE(signature::EdDsa().WriteKeyPair(sparkle_.folder).written);
    const QStringList before = fixture::DescribeTree(root_);
    MW& mw = MW::Instance();
    ScriptedUserInteraction ui;
    // The versions dialog is confirmed as it stands, with no version typed.
    ui.ChooseItem(bundle_).AnswerMessage(platform::kOKPressed).OnModal("WAskVersions", [](QDialog& dialog) {
        static_cast<WAskVersions&>(dialog).PBOk->click();
    });
    mw.PBOpenApp_Action();
    ASSERT_EQ(mw.gEdit, Stage::InfoPlist);
    mw.EFFolderName->setText("MyApp");
    mw.PBUpdate_Action();
    // Only the Save's message is kept; the OK answer is queued for it.
    ui.messages.clear();
    ui.AnswerMessage(platform::kOKPressed);
    mw.PBSave_Action();
    EXPECT_EQ(ui.MessageTexts(), QStringList{release::EdKeyMismatchText(0, edKey, publicKey)});
    EXPECT_EQ(mw.gEdit, Stage::InfoPlist);
    EXPECT_EQ(fixture::DescribeTree(root_), before) << "nothing written";
    EXPECT_TRUE(ui.ScriptDone());
}

// "Import EdDSA key..." shows the key's public key before copying it into the Sparkle folder, refuses
// what is no key, and never replaces a key there.
TEST_F(CommandLineRelease, ImportingAnEdDsaKeyShowsItsPublicKeyAndNeverReplacesOne) {
    // The import is tried with no Sparkle folder known, then declined, accepted, and refused
    // twice. Each refusal must leave the key copied by the accepted import as it was.
    App::Instance().PrefFile = root_ + "window-settings.txt";
    const QString destination = sparkle_.folder + "eddsa_priv.key";
    {
        SCOPED_TRACE("no Sparkle folder, and the user gives up looking for one");
        TamselBasic::SparkleFolderItemIsKnown = false;
        ScriptedUserInteraction ui;
        // An empty folder answer gives up the search, and No turns down what follows; the import
        // then neither quits, asks to quit nor opens anything.
        ui.ChooseFolderAnswer("").AnswerMessage(platform::kNoPressed);
        App::Instance()._FileImportEdKey_Action();
        EXPECT_TRUE(ui.ScriptDone());
        EXPECT_EQ(ui.quitRequests, 0);
        EXPECT_FALSE(App::Instance().IsQuitting());
        EXPECT_TRUE(ui.openRequests.empty());
    }
    TamselBasic::SparkleFolderItemIsKnown = true;
    TamselBasic::SparkleFolderPath = sparkle_.framework;
    const QString publicKey =
        QString::fromLatin1(fixture::ReadFile(kEdFixtures + "public-key.txt").trimmed());
    const QByteArray olderExport = fixture::ReadFile(kEdFixtures + "private-key-96.txt");
    {
        SCOPED_TRACE("declined");
        ScriptedUserInteraction ui;
        ui.ChooseItem(kEdFixtures + "private-key-96.txt").AnswerMessage(platform::kNoPressed);
        App::Instance()._FileImportEdKey_Action();
        ASSERT_EQ(ui.MessageTexts().size(), 1);
        // The only message shows the public key on a line of its own and names the destination,
        // and declining writes no file.
        EXPECT_TRUE(ui.MessageTexts()[0].contains("\n" + publicKey + "\n"))
            << ui.MessageTexts()[0].toStdString();
        EXPECT_TRUE(ui.MessageTexts()[0].contains(destination));
        EXPECT_FALSE(QFileInfo::exists(destination));
    }
    {
        SCOPED_TRACE("copied");
        ScriptedUserInteraction ui;
        ui.ChooseItem(kEdFixtures + "private-key-96.txt")
            .AnswerMessage(platform::kYesPressed)
            .AnswerMessage(platform::kOKPressed);
        App::Instance()._FileImportEdKey_Action();
        EXPECT_TRUE(ui.ScriptDone());
        // The copy is the chosen file with surrounding white space trimmed and one line end,
        // readable by its owner only, and it gives the expected public key.
        EXPECT_EQ(fixture::ReadFile(destination), olderExport.trimmed() + "\n");
        EXPECT_EQ(QFileInfo(destination).permissions() & 0x0077, 0);
        EXPECT_EQ(signature::EdDsa().PublicKeyOf(fixture::ReadFile(destination)), publicKey.toLatin1());
    }
    const struct {
        const char* what;
        QString chosen;
        const char* message;
        bool asked;  // the public key shown first
    } refusals[] = {
        {"a key already there", kEdFixtures + "private-key-32.txt", "eddsa_priv.key", true},
        {"no key", settingsFile_, "cannot be used", false},
    };
    // The settings file is overwritten with text that is no key, so choosing it tests the "no key"
    // refusal; the case list holds only its path.
    fixture::WriteFile(settingsFile_, "not a key\n");
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        ScriptedUserInteraction ui;
        ui.ChooseItem(r.chosen);
        // Only a real key is shown and asked about first; every case ends with an OK to the
        // refusal.
        if (r.asked) ui.AnswerMessage(platform::kYesPressed);
        ui.AnswerMessage(platform::kOKPressed);
        App::Instance()._FileImportEdKey_Action();
        EXPECT_TRUE(ui.ScriptDone());
        EXPECT_TRUE(ui.MessageTexts().last().contains(r.message))
            << ui.MessageTexts().join("|").toStdString();
        EXPECT_EQ(fixture::ReadFile(destination), olderExport.trimmed() + "\n");
    }
}

// EdDSA alone needs no DSA key: the key exported by the framework's tool (either form) is given for the
// run and never copied; a key that is not the bundle's stops the release before anything is written.
TEST_F(CommandLineRelease, EdDsaAloneTakesTheGivenKeyAndRefusesAnotherBundlesKey) {
    WriteSettings();
    const QStringList where = {"--folder", "MyApp", "--settings", settingsFile_, "--signatures", "eddsa"};
    const Outcome prepared = RunCommandLine(
        QStringList{"prepare", bundle_, "--ed-key-file", kEdFixtures + "private-key-32.txt"} + where);
    ASSERT_EQ(prepared.status, cli::kSuccess) << prepared.err.toStdString();
    const QString publicKey =
        QString::fromLatin1(fixture::ReadFile(kEdFixtures + "public-key.txt").trimmed());
    EXPECT_EQ(EdPublicKeyIn(fixture::ReadFile(bundle_ + "Contents/Info.plist")), publicKey);
    for (const char* name : {"dsa_priv.pem", "dsa_pub.pem", "eddsa_priv.key"})
        EXPECT_FALSE(QFileInfo::exists(sparkle_.folder + name)) << name;

    const Outcome released = RunCommandLine(
        QStringList{"release", bundle_, "--ed-key-file", kEdFixtures + "private-key-96.txt"} + where);
    ASSERT_EQ(released.status, cli::kSuccess) << released.err.toStdString();
    const QByteArray feed = fixture::ReadFile(apps_ + "XMy_App.xml");
    EXPECT_FALSE(feed.contains("dsaSignature"));
    EXPECT_TRUE(expected::EdSignatureVerifies(apps_ + "My_App_1.2.0.zip",
                                              SignatureIn(feed, "sparkle:edSignature"), publicKey, root_));
    EXPECT_FALSE(QFileInfo::exists(sparkle_.folder + "eddsa_priv.key")) << "a key given is never copied";

    // The Sparkle folder's own key is another key than the bundle's.
    ASSERT_TRUE(signature::EdDsa().WriteKeyPair(sparkle_.folder).written);
    const QByteArray plistBefore = fixture::ReadFile(bundle_ + "Contents/Info.plist");
    RemoveReleaseFiles();
    // Taken after the release files are removed, so the refused run must leave exactly this tree.
    const QStringList withoutRelease = fixture::DescribeTree(root_);
    const Outcome refused = RunCommandLine(QStringList{"release", bundle_, "--folder", "Other"} + where);
    EXPECT_EQ(refused.status, cli::kFailure);
    EXPECT_TRUE(refused.err.contains(
        "does not match the public key in the bundle's Info.plist (SUPublicEDKey " + publicKey + ")"))
        << refused.err.toStdString();
    EXPECT_EQ(fixture::DescribeTree(root_), withoutRelease) << "nothing written";
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Info.plist"), plistBefore);

    // An unknown signature choice is a usage fault, reported before any settings are read.
    const Outcome wrongChoice = RunCommandLine(QStringList{"release", bundle_, "--signatures", "rsa"});
    EXPECT_EQ(wrongChoice.status, cli::kUsage);
    EXPECT_TRUE(wrongChoice.err.contains("--signatures takes dsa, both or eddsa, not \"rsa\"."));
    const Outcome badKey =
        RunCommandLine(QStringList{"release", bundle_, "--ed-key-file", settingsFile_} + where);
    EXPECT_EQ(badKey.status, cli::kFailure);
    EXPECT_TRUE(badKey.err.contains("The EdDSA private key " + settingsFile_ + " cannot be used"))
        << badKey.err.toStdString();
}

// The legacy key script makes no pair. Without --yes, prepare fails, shows the script's output,
// names --yes, and writes no key, no bundle resource and no Info.plist. With --yes it makes the
// pair itself and puts the public key into the bundle. A second --yes keeps the keys, and a later
// release is signed in-process and verifies.
TEST_F(CommandLineRelease, PrepareMakesTheKeyPairItselfOnlyWithConsent) {
    // The key script of Sparkle 1.x, which makes no key on current OpenSSL versions.
    sparkle_ = fixture::MakeSparkleCocoa(root_ + "Legacy/", {.legacyScripts = true});
    WriteSettings();
    const QByteArray plistBefore = fixture::ReadFile(bundle_ + "Contents/Info.plist");
    const QString privateKey = sparkle_.folder + "dsa_priv.pem";
    const QString publicKey = sparkle_.folder + "dsa_pub.pem";

    const Outcome refused = RunCommandLine({"prepare", bundle_, "--settings", settingsFile_});
    EXPECT_EQ(refused.status, cli::kFailure);
    EXPECT_TRUE(refused.err.contains(
        "Feedsmith_II: generate_keys.rb made no key pair dsa_priv.pem and dsa_pub.pem in "
        "the folder " +
        sparkle_.folder + ". Its output:\n"))
        << refused.err.toStdString();
    EXPECT_TRUE(
        refused.err.endsWith("With --yes, prepare makes the key pair itself (DSA, 1024 bits); no key has "
                             "been made.\n"));
    EXPECT_FALSE(QFileInfo::exists(privateKey) || QFileInfo::exists(publicKey));
    EXPECT_FALSE(QFileInfo::exists(bundle_ + "Contents/Resources/dsa_pub.pem"));
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Info.plist"), plistBefore);

    const Outcome consented = RunCommandLine({"prepare", bundle_, "--settings", settingsFile_, "--yes"});
    ASSERT_EQ(consented.status, cli::kSuccess) << consented.err.toStdString();
    EXPECT_TRUE(
        consented.err.contains("Feedsmith_II: generate_keys.rb made no key pair: Feedsmith_II made "
                               "dsa_priv.pem and dsa_pub.pem itself in the folder " +
                               sparkle_.folder + ".\n"))
        << consented.err.toStdString();
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Resources/dsa_pub.pem"), fixture::ReadFile(publicKey));

    // Consent never replaces a key.
    const QByteArray keys = fixture::ReadFile(privateKey) + fixture::ReadFile(publicKey);
    const Outcome once = RunCommandLine({"prepare", bundle_, "--settings", settingsFile_, "--yes"});
    EXPECT_EQ(once.status, cli::kSuccess) << once.err.toStdString();
    EXPECT_EQ(fixture::ReadFile(privateKey) + fixture::ReadFile(publicKey), keys);

    // The script of the same release signs nothing either: the release is signed in-process and verifies.
    const Outcome released = RunCommandLine({"release", bundle_, "--settings", settingsFile_});
    ASSERT_EQ(released.status, cli::kSuccess) << released.err.toStdString();
    EXPECT_TRUE(expected::SignatureVerifies(apps_ + "My_App_1.2.0.zip",
                                            SignatureIn(fixture::ReadFile(apps_ + "XMy_App.xml")),
                                            bundle_ + "Contents/Resources/dsa_pub.pem", root_));
}

// Every refusal of prepare is tried, and afterwards both bundles' Info.plists and the foreign
// bundle's public key are unchanged. The fixtures are a Sparkle folder without a key script, one
// with only a private key, one with two marker keys that cannot sign, a real pair paired with a
// bundle that carries another pair's public key, and a bundle without a MacOS folder.
TEST_F(CommandLineRelease, PrepareRefusesWhatWouldNotMakeAReleasableBundle) {
    WriteSettings();
    const QString document = fixture::MakeDocument(root_);
    const fixture::SparkleFolder bare =
        fixture::MakeSparkleCocoa(root_ + "Bare/", {.generateKeysScript = false});
    const fixture::SparkleFolder half = fixture::MakeSparkleCocoa(root_ + "Half/", {.privateKey = true});
    // Marker keys: no private key that signs.
    const fixture::SparkleFolder markers =
        fixture::MakeSparkleCocoa(root_ + "Markers/", {.privateKey = true, .publicKey = true});
    // A bundle that carries the public key of another pair than the Sparkle folder's.
    const fixture::SparkleFolder real = fixture::MakeSparkleCocoa(root_ + "Real/");
    ASSERT_TRUE(fixture::GenerateRealKeys(real));
    QTemporaryDir other;
    ASSERT_TRUE(signature::Dsa().WriteKeyPair(other.path() + "/").written);
    fixture::BundleSpec foreign = spec_;
    foreign.name = "Foreign.app";
    foreign.publicKey = other.path() + "/dsa_pub.pem";
    const QString foreignBundle = fixture::MakeBundle(apps_, foreign);
    fixture::BundleSpec hollow = spec_;
    hollow.name = "Hollow.app";
    hollow.withMacOSFolder = false;
    const QString hollowBundle = fixture::MakeBundle(apps_, hollow);

    struct Case {
        const char* what;
        QStringList arguments;
        int status;
        QString message;  // the last one
    };
    const QStringList settings = {"--settings", settingsFile_};
    const Case cases[] = {
        {"no command",
         {"--dry-run", "--language", "en"},
         cli::kUsage,
         "Name a command, prepare or release (see --help)."},
        {"an unknown command",
         {"publish", bundle_, "--language", "en"},
         cli::kUsage,
         "Unknown command: publish (prepare or release; see --help)."},
        {"no bundle",
         {"prepare", "--language", "en"},
         cli::kUsage,
         "Name the application bundle to prepare (see --help)."},
        {"an option of release",
         {"prepare", bundle_, "--version-linux", "1.0", "--language", "en"},
         cli::kUsage,
         "The option --version-linux does not go with prepare (see --help)."},
        {"consent to a release",
         {"--yes", "release", bundle_, "--language", "en"},
         cli::kUsage,
         "The option --yes does not go with release (see --help)."},
        {"Qt's own option passed over",
         {"-platform", "offscreen", "prepare", bundle_, "--bogus"},
         cli::kUsage,
         "Unknown option: --bogus (see --help)."},
        {"no such bundle", QStringList{"prepare", root_ + "Gone.app"} + settings, cli::kFailure,
         root_ + "Gone.app does not exist."},
        {"a document", QStringList{"prepare", document} + settings, cli::kFailure,
         document + " is not an application..."},
        {"no Sparkle folder", QStringList{"prepare", bundle_, "--sparkle", root_} + settings, cli::kFailure,
         "The Sparkle.framework folder is not known: name it with --sparkle, or choose it once in the "
         "windows."},
        {"no folder for the framework", QStringList{"prepare", hollowBundle} + settings, cli::kFailure,
         "Sparkle.framework could not be copied into the application: " + hollowBundle +
             "Contents/MacOS: no such folder. Nothing of the copy was left in the application."},
        {"no key script", QStringList{"prepare", bundle_, "--sparkle", bare.framework} + settings,
         cli::kFailure, "The folder " + bare.folder + " lacks generate_keys.rb or sign_update.rb."},
        {"half a key pair", QStringList{"prepare", bundle_, "--sparkle", half.framework} + settings,
         cli::kFailure,
         "The key pair in the folder " + half.folder +
             " is incomplete: dsa_priv.pem or dsa_pub.pem is missing."},
        {"a private key that cannot sign",
         QStringList{"prepare", bundle_, "--sparkle", markers.framework} + settings, cli::kFailure,
         release::PrivateKeyProblemText(0, signature::PrivateKeyProblem::kUnreadable,
                                        markers.folder + "dsa_priv.pem")},
        {"the public key of another pair",
         QStringList{"prepare", foreignBundle, "--sparkle", real.framework} + settings, cli::kFailure,
         "The public key " + foreignBundle +
             "Contents/Resources/dsa_pub.pem in the bundle does not belong to the "
             "private key " +
             real.folder +
             "dsa_priv.pem: the application would refuse the releases signed with it. "
             "Put the matching public key into the bundle, or the matching key pair into the Sparkle "
             "folder."},
    };
    const QByteArray plistBefore = fixture::ReadFile(bundle_ + "Contents/Info.plist");
    const QByteArray foreignPlistBefore = fixture::ReadFile(foreignBundle + "Contents/Info.plist");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunCommandLine(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        // Usage faults must print only their message. Other failures may print earlier progress
        // lines, so only the last message is checked.
        if (c.status == cli::kUsage) {
            EXPECT_EQ(outcome.err, "Feedsmith_II: " + c.message + "\n");
        } else {
            EXPECT_TRUE(outcome.err.endsWith("Feedsmith_II: " + c.message + "\n"))
                << outcome.err.toStdString();
        }
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    // A bundle that is not ready gets no feed address.
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Info.plist"), plistBefore);
    EXPECT_EQ(fixture::ReadFile(foreignBundle + "Contents/Info.plist"), foreignPlistBefore);
    EXPECT_EQ(fixture::ReadFile(foreignBundle + "Contents/Resources/dsa_pub.pem"),
              fixture::ReadFile(other.path() + "/dsa_pub.pem"));
}

// "--ed-key-file -" reads the key from standard input, as build servers give it; it is used for the run and
// never copied, and an input that holds no key is refused before anything is written.
TEST_F(CommandLineRelease, AnEdDsaKeyOnStandardInputIsUsedForTheRunOnly) {
    WriteSettings();
    const QStringList where = {"--folder",     "MyApp", "--settings",    settingsFile_,
                               "--signatures", "eddsa", "--ed-key-file", "-"};
    const QString publicKey =
        QString::fromLatin1(fixture::ReadFile(kEdFixtures + "public-key.txt").trimmed());
    const Outcome prepared = RunCommandLine(QStringList{"prepare", bundle_} + where,
                                            fixture::ReadFile(kEdFixtures + "private-key-96.txt"));
    ASSERT_EQ(prepared.status, cli::kSuccess) << prepared.err.toStdString();
    EXPECT_EQ(EdPublicKeyIn(fixture::ReadFile(bundle_ + "Contents/Info.plist")), publicKey);

    const QStringList beforeRefusal = fixture::DescribeTree(root_);
    for (const QByteArray& input : {QByteArray(), QByteArray("not a key\n")}) {
        SCOPED_TRACE(input.toStdString());
        const Outcome refused = RunCommandLine(QStringList{"release", bundle_} + where, input);
        EXPECT_EQ(refused.status, cli::kFailure);
        EXPECT_TRUE(refused.err.contains("The EdDSA private key - cannot be used"))
            << refused.err.toStdString();
        EXPECT_EQ(fixture::DescribeTree(root_), beforeRefusal) << "nothing written";
    }

    const Outcome released = RunCommandLine(QStringList{"release", bundle_} + where,
                                            fixture::ReadFile(kEdFixtures + "private-key-32.txt"));
    ASSERT_EQ(released.status, cli::kSuccess) << released.err.toStdString();
    const QByteArray feed = fixture::ReadFile(apps_ + "XMy_App.xml");
    EXPECT_TRUE(expected::EdSignatureVerifies(apps_ + "My_App_1.2.0.zip",
                                              SignatureIn(feed, "sparkle:edSignature"), publicKey, root_))
        << feed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sparkle_.folder + "eddsa_priv.key")) << "a key given is never copied";
}

// With EdDSA alone a dry run of prepare says it would make the EdDSA key, and nothing of DSA's; the
// Info.plist shown names the key to come. With a key given, none would be made and its public key is shown.
TEST_F(CommandLineRelease, AnEdDsaPrepareDryRunSaysItWouldMakeTheEdDsaKey) {
    WriteSettings();
    const QStringList before = fixture::DescribeTree(root_);
    const QStringList where = {"--settings",   settingsFile_, "--folder", "MyApp",
                               "--signatures", "eddsa",       "--dry-run"};
    const Outcome dry = RunCommandLine(QStringList{"prepare", bundle_} + where);
    ASSERT_EQ(dry.status, cli::kSuccess) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.startsWith("Would copy " + sparkle_.framework + " to " + bundle_ +
                                   "Contents/MacOS/Sparkle.framework/\n"
                                   "Would make the EdDSA private key " +
                                   sparkle_.folder + "eddsa_priv.key\nWould write " + bundle_ +
                                   "Contents/Info.plist\n"))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains("<key>SUPublicEDKey</key>\n<string>(its public key)</string>"))
        << dry.out.toStdString();
    EXPECT_FALSE(dry.out.contains("dsa_pub.pem")) << dry.out.toStdString();
    EXPECT_EQ(fixture::DescribeTree(root_), before);

    const Outcome given = RunCommandLine(
        QStringList{"prepare", bundle_, "--ed-key-file", kEdFixtures + "private-key-32.txt"} + where);
    ASSERT_EQ(given.status, cli::kSuccess) << given.err.toStdString();
    EXPECT_FALSE(given.out.contains("Would make the EdDSA private key")) << given.out.toStdString();
    EXPECT_TRUE(given.out.contains("<string>" + fixture::ReadFile(kEdFixtures + "public-key.txt").trimmed() +
                                   "</string>"))
        << given.out.toStdString();
    EXPECT_EQ(fixture::DescribeTree(root_), before);
}

// A DSA dry run lists, in order, the framework's copy, the key script's run, the two files beside
// the bundle, the bundle's public key and its Info.plist. It writes nothing to standard error and
// changes nothing.
TEST_F(CommandLineRelease, APrepareDryRunSaysWhatItWouldDoAndChangesNothing) {
    WriteSettings();
    const QStringList before = fixture::DescribeTree(root_);
    const Outcome dry =
        RunCommandLine({"prepare", bundle_, "--settings", settingsFile_, "--folder", "MyApp", "--dry-run"});
    ASSERT_EQ(dry.status, cli::kSuccess) << dry.err.toStdString();
    EXPECT_TRUE(dry.err.isEmpty()) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.startsWith("Would copy " + sparkle_.framework + " to " + bundle_ +
                                   "Contents/MacOS/Sparkle.framework/\n"
                                   "Would make the key pair with generate_keys.rb in the folder " +
                                   sparkle_.folder +
                                   "\n"
                                   "Would write " +
                                   apps_ +
                                   "dsa_pub.pem\n"
                                   "Would write " +
                                   apps_ +
                                   "sign_update.rb\n"
                                   "Would write " +
                                   bundle_ +
                                   "Contents/Resources/dsa_pub.pem\n"
                                   "Would write " +
                                   bundle_ + "Contents/Info.plist\n"))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains("<string>https://mySite/MyApp/XMy_App.xml</string>"));
    EXPECT_EQ(fixture::DescribeTree(root_), before);
}

// --version needs no bundle or settings, and its reply goes to standard output.
TEST(CommandLine, HelpAndVersionAnswerWithoutARelease) {
    const Outcome version = RunCommandLine({"--version"});
    EXPECT_EQ(version.status, cli::kSuccess);
    EXPECT_EQ(version.out, "Feedsmith_II 1.0.0 (Build 1)\n");

    // Each language's help fits a terminal of 80 columns and names both commands, the consent, where the
    // defaults come from and the exit statuses.
    const QString settingsFile = QDir::toNativeSeparators(settings::DefaultFilePath());
    const char* const usage[] = {"Usage: Feedsmith_II [BUNDLE]", "Usage : Feedsmith_II [PAQUET]",
                                 "Aufruf: Feedsmith_II [PAKET]"};
    const char* const statuses[] = {"0 done", "0 réussi", "0 erledigt"};
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        const Outcome help = RunCommandLine({"--help", "--language", QString::number(language)});
        EXPECT_EQ(help.status, cli::kSuccess);
        EXPECT_TRUE(help.err.isEmpty());
        EXPECT_TRUE(help.out.startsWith(QString::fromUtf8(usage[language]))) << help.out.toStdString();
        for (const QString& word :
             {QStringLiteral("Feedsmith_II prepare "), QStringLiteral("Feedsmith_II release "),
              QStringLiteral("--yes"), QStringLiteral("--dry-run"), settingsFile,
              QString::fromUtf8(statuses[language])}) {
            EXPECT_TRUE(help.out.contains(word)) << word.toStdString();
        }
        // Every line of the help stays within 80 characters, except a line holding only the
        // settings file's path, whose length depends on the user's folder.
        for (const QString& line : help.out.split('\n')) {
            if (line.trimmed() != settingsFile) {
                EXPECT_LE(line.size(), 80) << line.toStdString();
            }
        }
    }
    EXPECT_TRUE(RunCommandLine({"--help", "--language", "en"})
                    .out.endsWith("Exit status: 0 done (the bundle is ready for release, or the release is\n"
                                  "complete), 1 failed (the message says why), 2 wrong command line.\n"));
}

// Arguments go to the windows only when they are Qt's own options with their values as separate
// words, plus at most one existing item. The item is given back as a clean path; a relative one is
// resolved against the current folder. Anything else, including an "=" form of a Qt option, a
// second item, an option of the program's or an item that does not exist, goes to the command
// line, which can then report a usage fault.
TEST(CommandLine, OnlyQtsOwnOptionsAndOneItemToOpenGoToTheWindows) {
    QTemporaryDir temporary;
    const QString bundle = fixture::MakeBundle(temporary.path() + "/");
    const QString bundlePath = QDir::cleanPath(bundle);  // without the trailing "/"
    // Made relative to the current folder, so the case with a relative item must come back as the
    // clean absolute path.
    const QString relative = QDir::current().relativeFilePath(bundlePath);
    struct Case {
        QStringList arguments;
        bool commandLine;
        QString item;  // the item the windows open
    };
    const Case cases[] = {
        {{}, false, {}},
        {{"-platform", "offscreen"}, false, {}},
        {{"--platform", "offscreen", "-style=fusion", "-reverse"}, false, {}},
        {{bundle}, false, bundle},
        {{"-style", "fusion", relative, "-qwindowtitle", "Mine"}, false, bundlePath},
        {{"release", "x.app"}, true, {}},
        {{"prepare"}, true, {}},
        {{"--version"}, true, {}},
        {{"--language", "fr", "--help"}, true, {}},
        {{"--settings=my.txt"}, true, {}},  // no command: a usage fault
        {{"--bogus"}, true, {}},
        {{"-platform=offscreen"}, true, {}},  // not the way Qt takes it
        {{bundle, bundle}, true, {}},
        {{bundle, "--language", "fr"}, true, {}},
        {{temporary.path() + "/Gone.app"}, true, {}},  // nothing to open: a mistyped command, perhaps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(cli::WantsCommandLine(c.arguments), c.commandLine);
        EXPECT_EQ(cli::ItemToOpen(c.arguments).value_or(QString()), c.item);
    }
}

}  // namespace
