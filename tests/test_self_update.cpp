// The program's own updates, end to end: a bundle of version 1.0 with the update component beside
// its executable checks a feed served over https by a local server, and the release of 2.0 is made by
// the program's own release code and signed with a real DSA key, or with an EdDSA key when the running
// bundle names one.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/app.h"
#include "logic/archive/zip_archive.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_templates.h"
#include "logic/release/release_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/signature/signature_scheme.h"
#include "platform/shell.h"
#include "platform/system_log.h"
#include "support/bundle_fixture.h"
#include "support/fake_network.h"
#include "support/scripted_user_interaction.h"
#include "support/small_disk.h"
#include "updater/archive_unpacker.h"
#include "updater/update_texts.h"

namespace {

using updater::Text;

// The bundle identifier given to the running 1.0 bundle and, except in the kOtherProgram case, to
// the offered release.
const QString kIdentifier = QStringLiteral("org.quillmarch.feedsmith2");
// The built update component, copied into every test bundle beside its executable.
const QString kComponent =
    QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Sparkle.framework/Versions/A/Sparkle");

// The fixture installs this log through SystemLogScope, so every Debug line the updater writes
// lands in lines, in order, for the tests to compare.
class RecordingLog final : public platform::SystemLog {
public:
    void Debug(const QString& line) override { lines << line; }
    QStringList lines;
};

// Records each command line and returns an empty result without running anything. The relaunch
// after an install can be checked, but the new program never starts.
class RecordingShell final : public platform::Shell {
public:
    platform::ShellResult Run(const QString& commandLine) override {
        commands << commandLine;
        return {};
    }
    QStringList commands;
};

// The English text up to its first blank to fill or line break: enough to tell the messages apart.
QString Lead(Text text) { return updater::Tr(text, 0).section('%', 0, 0).section('\n', 0, 0); }

// Runs a program to its end within 60 seconds. It returns false on a timeout, a crash or a nonzero
// exit code, and standard output is copied only on success.
bool RunProgram(const QString& program, const QStringList& arguments, const QString& folder = {},
                QByteArray* output = nullptr) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output != nullptr) *output = process.readAllStandardOutput();
    return true;
}

// A bundle like the program's own: executable, update component beside it, Info.plist, public key.
QString MakeProgramBundle(const QString& parent, const QString& version, const QString& feedUrl,
                          const QString& publicKey, const QString& identifier = kIdentifier,
                          const QString& edPublicKey = {}) {
    // Builds the bundle description. An empty feedUrl leaves spec.feedUrl at its default. The
    // executable is a shell script that prints its own version, so the installed copy differs from
    // the old one.
    fixture::BundleSpec spec;
    spec.name = "Feedsmith_II.app";
    spec.bundleVersion = version;
    spec.shortVersion = version;
    spec.identifier = identifier;
    if (!feedUrl.isEmpty()) spec.feedUrl = feedUrl;
    spec.executable = "#!/bin/sh\necho " + version.toUtf8() + "\n";
    spec.publicKey = publicKey;
    spec.edPublicKey = edPublicKey;
    spec.updateComponent = fixture::ReadFile(kComponent);
    // A missing component shows here with its path, since every later check would fail without it.
    EXPECT_FALSE(spec.updateComponent.isEmpty()) << kComponent.toStdString();
    return fixture::MakeBundle(parent, spec);
}

// Pulls CFBundleVersion out of Info.plist with a pattern match. The bundle path must end in "/",
// and the result is empty when the file or the key is missing.
QString BundleVersion(const QString& bundle) {
    static const QRegularExpression entry("<key>CFBundleVersion</key>\\s*<string>([^<]*)</string>");
    return entry.match(QString::fromUtf8(fixture::ReadFile(bundle + "Contents/Info.plist"))).captured(1);
}

// Writes a ZIP with exactly these entries: a file for a name not ending in "/", else a folder.
void CraftZip(const QString& path, const QList<QByteArray>& names) {
    // The archive is written entry by entry with libarchive, so a name such as "x/../../escaped"
    // reaches the ZIP unchanged. Each file holds the single byte "x" with mode 0644. Each folder
    // has size 0 and mode 0755.
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const QByteArray& name : names) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        const bool folder = name.endsWith('/');
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, folder ? 0755 : 0644);
        archive_entry_set_size(entry, folder ? 0 : 1);
        archive_write_header(writer, entry);
        if (!folder) archive_write_data(writer, "x", 1);
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

// kOfOtherData signs the public key file instead of the archive, giving a genuine signature that
// does not match the download. kMissing leaves no signature of the scheme in use.
enum class Signature { kGood, kMissing, kOfOtherData };
// The key the running 1.0 bundle holds: the one the release was signed with, the other suite key
// pair, or none at all.
enum class RunningKey { kSame, kOther, kNone };
// kDotDotEntry replaces the release with a crafted ZIP. kOtherProgram gives the release another
// identifier. kTruncated cuts the archive to half after its length is announced.
enum class Archive { kRelease, kDotDotEntry, kOtherProgram, kTruncated };

// The default values describe a good 2.0 release, signed with the running bundle's key and served
// over https.
struct Scenario {
    QString offeredVersion = QStringLiteral("2.0");
    Signature signature = Signature::kGood;
    RunningKey runningKey = RunningKey::kSame;
    Archive archive = Archive::kRelease;
    bool plainHttpFeed = false;
    // The feed is reached through a redirect to its http address.
    bool feedRedirectsToHttp = false;
    // The archive's address is redirected to http, while the feed itself stays on https.
    bool archiveRedirectsToHttp = false;
    int extraFiles = 0;    // small files added to the release's bundle
    qint64 zeroBytes = 0;  // a file of zeros added to the release's bundle
    bool serverDown = false;
    // When set, the release is still built and signed, but the server hands out this body as the
    // feed.
    std::optional<QByteArray> feedBody;  // served in place of the release's feed
};

// Everything a scenario leaves behind, collected after the check has ended.
struct Outcome {
    QStringList messages;
    QStringList alertTexts;  // heading, text and release notes of the update window
    QStringList log;
    QStringList commands;
    int quitRequests = 0;
    QString versionAfter;
    QStringList leftBeside;  // what the bundle's folder holds afterwards
    bool escaped = false;    // something landed outside the download folder
};

// Suite-wide state is built once: two key folders, a self-signed TLS certificate and a local https
// server. Each test gets its own case folder, recording log and shell, all installed while the
// fixture lives.
class SelfUpdate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The suite state is kept behind static pointers so it outlives every test;
        // TearDownTestSuite deletes it.
        work_ = new QTemporaryDir;
        const QString root = work_->path();
        // Each key folder gets a real DSA key pair and an EdDSA key pair. The second folder
        // supplies the wrong keys for the refusal cases.
        const auto makeKeys = [&root](const QString& name) {
            const fixture::SparkleFolder folder = fixture::MakeSparkleCocoa(root + "/" + name);
            EXPECT_TRUE(fixture::GenerateRealKeys(folder));
            EXPECT_TRUE(signature::EdDsa().WriteKeyPair(folder.folder).written);
            return folder;
        };
        keys_ = new fixture::SparkleFolder(makeKeys("maker"));
        otherKeys_ = new fixture::SparkleFolder(makeKeys("someone else"));
        // A self-signed certificate valid for one day, naming both localhost and 127.0.0.1. It is
        // needed because the feed addresses use the IP address.
        ASSERT_TRUE(
            RunProgram("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                   root + "/tls.key", "-out", root + "/tls.pem", "-days", "1", "-subj",
                                   "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"}));
        QDir().mkpath(root + "/www");
        server_ = new QProcess;
        // The server serves root/www with the new certificate and writes its port as its first
        // line of output. The suite waits up to 20 seconds for that line.
        server_->start("python3", {QStringLiteral(TEST_SOURCE_DIR "/fixtures/update_server/https_server.py"),
                                   root + "/www", root + "/tls.pem", root + "/tls.key"});
        ASSERT_TRUE(server_->waitForReadyRead(20000));
        // An unreadable line gives 0, which ASSERT_GT then rejects.
        port_ = QString::fromLatin1(server_->readLine()).trimmed().toInt();
        ASSERT_GT(port_, 0);
    }
    static void TearDownTestSuite() {
        server_->kill();
        server_->waitForFinished(5000);
        delete server_;
        delete keys_;
        delete otherKeys_;
        delete work_;
    }

    void SetUp() override {
        // Every test trusts the suite's certificate, so the updater accepts https from the local
        // server.
        QFile certificate(work_->path() + "/tls.pem");
        ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
        SparkleModule::ExtraTrustedCertificates = certificate.readAll();
        // Quitting is replaced by a counter that reports success, so an install can ask to quit
        // without ending the test program.
        SparkleModule::QuitProgram = [this] {
            ++quitRequests_;
            return true;
        };
        ASSERT_TRUE(case_->isValid());
        // Settings live in the case folder, so skipped versions do not carry over from one test to
        // the next.
        SparkleModule::SettingsFolder = case_->path() + "/settings/";
    }
    // Dropping the updater makes the next test's StartSelfUpdate build a fresh one.
    void TearDown() override { SparkleModule::Sparkle.reset(); }

    static QString Base() { return QStringLiteral("https://127.0.0.1:%1/").arg(port_); }

    // Makes the release of the scenario on the server and a running bundle of 1.0 that reads it.
    QString Prepare(const Scenario& s) {
        static int serial = 0;
        const QString name = QStringLiteral("case%1").arg(++serial);
        const QString www = work_->path() + "/www/" + name + "/";
        const QString base = Base() + name + "/";

        const QString staging = case_->path() + "/staging";
        const QString identifier = s.archive == Archive::kOtherProgram ? "org.example.other" : kIdentifier;
        // The offered bundle is built in staging with the offered version and names the same feed,
        // so the release is a complete program bundle.
        const QString resources = MakeProgramBundle(staging, s.offeredVersion, base + "XFeedsmith_II.xml",
                                                    keys_->folder + "dsa_pub.pem", identifier,
                                                    edDsa_ ? EdPublicKey(*keys_) : QString()) +
                                  "Contents/Resources/";
        // The extra files are spread over 100 folders: file 250 goes to many/50/250.
        for (int i = 0; i < s.extraFiles; ++i)
            fixture::WriteFile(resources + "many/" + QString::number(i % 100) + "/" + QString::number(i),
                               "x");
        if (s.zeroBytes > 0) {
            // The file is sized with resize, so it holds zeros. It packs into a small archive that
            // unpacks to zeroBytes.
            QFile zeros(resources + "zeros");
            EXPECT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.resize(s.zeroBytes));
        }
        release::FeedValues values = release::FeedValuesFor(base, "Feedsmith_II", s.offeredVersion);
        const QString archive = www + "Feedsmith_II_" + s.offeredVersion + ".zip";
        archive_ = archive;
        // A .redirect file beside the archive holds the same address with http in place of https;
        // the matching refusal expects the message to name that http address.
        if (s.archiveRedirectsToHttp)
            fixture::WriteFile(
                archive + ".redirect",
                QString(base + QFileInfo(archive).fileName()).replace("https:", "http:").toUtf8());
        QDir().mkpath(www);
        // The crafted archive stands in for the release's whole archive. Every other case archives
        // the staging bundle with the program's own release code.
        if (s.archive == Archive::kDotDotEntry) {
            CraftZip(archive, {"Feedsmith_II.app/", "Feedsmith_II.app/../../escaped"});
        } else {
            EXPECT_TRUE(release::WriteFolderArchive(
                            std::filesystem::path((staging + "/Feedsmith_II.app").toStdString()),
                            std::filesystem::path(archive.toStdString()))
                            .ok);
        }
        // sign_update.rb prints the DSA signature of signedFile. For kOfOtherData that file is the
        // public key rather than the archive.
        QByteArray signature;
        const QString signedFile =
            s.signature == Signature::kOfOtherData ? keys_->folder + "dsa_pub.pem" : archive;
        EXPECT_TRUE(RunProgram("ruby",
                               {keys_->folder + "sign_update.rb", signedFile, keys_->folder + "dsa_priv.pem"},
                               {}, &signature));
        // The length is read before truncation, so the feed announces the full size while the
        // server delivers only half.
        values.length = QString::number(QFileInfo(archive).size());
        if (s.archive == Archive::kTruncated) {
            QFile file(archive);
            EXPECT_TRUE(file.resize(file.size() / 2));
        }
        QString signatureText = QString::fromLatin1(signature).trimmed();
        // With EdDSA, the DSA text is replaced by an EdDSA signature unless the signature is to be
        // missing. In that case the DSA text stays, so the feed carries the DSA signature alone.
        // Without EdDSA, a missing signature means an empty text.
        const bool edSigned = edDsa_ && s.signature != Signature::kMissing;
        if (edSigned)
            signatureText =
                signature::EdDsa().SignFile(signedFile, keys_->folder + "eddsa_priv.key").signature;
        else if (!edDsa_ && s.signature == Signature::kMissing)
            signatureText.clear();
        // The feed template follows the scheme of the signature actually placed in it.
        const QString feed = release::FillFirstFeed(
            release::FirstFeedTemplate(edSigned ? signature::EdDsa() : signature::Dsa()), values,
            s.offeredVersion, signatureText);
        fixture::WriteFile(www + "XFeedsmith_II.xml", s.feedBody.value_or(feed.toUtf8()));
        fixture::WriteFile(www + "DescriptionFeedsmith_II.html",
                           release::FillReleaseNotes(release::ReleaseNotesTemplate(), "<h3>Source: test</h3>",
                                                     s.offeredVersion, "Feedsmith_II")
                               .toUtf8());

        QString feedUrl = base + "XFeedsmith_II.xml";
        // The running bundle is pointed at the feed by plain http, or at moved.xml, whose
        // .redirect file names the http address of the real feed.
        if (s.plainHttpFeed) feedUrl.replace("https:", "http:");
        if (s.feedRedirectsToHttp) {
            fixture::WriteFile(www + "moved.xml.redirect",
                               QString(feedUrl).replace("https:", "http:").toUtf8());
            feedUrl = base + "moved.xml";
        }
        // A port that was free a moment ago and has been closed, so the connection is refused.
        if (s.serverDown) feedUrl = QStringLiteral("https://127.0.0.1:%1/x.xml").arg(ClosedPort());
        const QString key = s.runningKey == RunningKey::kSame    ? keys_->folder + "dsa_pub.pem"
                            : s.runningKey == RunningKey::kOther ? otherKeys_->folder + "dsa_pub.pem"
                                                                 : QString();
        // The EdDSA key is set only under EdDSA and when the bundle is to hold a key. It comes
        // from the same key folder as the DSA key chosen above.
        QString edKey;
        if (edDsa_ && s.runningKey != RunningKey::kNone)
            edKey = EdPublicKey(s.runningKey == RunningKey::kSame ? *keys_ : *otherKeys_);
        QDir().mkpath(case_->path() + "/Applications");
        // The running bundle is always version 1.0 with kIdentifier, in the case's Applications
        // folder that the outcome later lists.
        return MakeProgramBundle(case_->path() + "/Applications", "1.0", feedUrl, key, kIdentifier, edKey);
    }

    static QString EdPublicKey(const fixture::SparkleFolder& keys) {
        return QString::fromLatin1(
            signature::EdDsa().PublicKeyOf(fixture::ReadFile(keys.folder + "eddsa_priv.key")));
    }

    // Binds a socket to port 0 so the system picks a free port, prints that port and closes it. If
    // the probe fails, toInt yields 0.
    static int ClosedPort() {
        QProcess probe;
        probe.start("python3", {"-c",
                                "import socket; s=socket.socket(); s.bind(('127.0.0.1',0)); "
                                "print(s.getsockname()[1]); s.close()"});
        probe.waitForFinished(10000);
        return QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toInt();
    }

    // Starts the program's updater for the bundle and checks through the update command.
    void Check(const QString& bundle) {
        // The module takes this as the running executable, and so finds the bundle, its Info.plist
        // and its keys from it.
        SparkleModule::ProgramExecutablePath = bundle + "Contents/MacOS/Feedsmith_II";
        App::Instance().StartSelfUpdate();
        ASSERT_TRUE(SparkleModule::gSparkleOn);
        ASSERT_TRUE(SparkleModule::Sparkle);
        EXPECT_TRUE(App::Instance()._MenuCheckUpdate_Action());
        // qWaitFor keeps processing events while it waits, so the scripted dialogs and messages
        // are answered during the check. It gives up after 60 seconds.
        ASSERT_TRUE(QTest::qWaitFor([] { return !SparkleModule::Sparkle->IsChecking(); }, 60000));
    }

    // The heading, text and release notes are read before the click, since the window is gone
    // afterwards. The button is found by its object name.
    static void Press(QDialog& dialog, const char* button, QStringList* texts) {
        if (texts != nullptr) {
            *texts << dialog.findChild<QLabel*>("Heading")->text()
                   << dialog.findChild<QLabel*>("Text")->text()
                   << dialog.findChild<QTextBrowser*>("ReleaseNotes")->toPlainText();
        }
        QPushButton* choice = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(choice, nullptr) << button;
        choice->click();
    }

    // A new case of a table: its own folder and settings, nothing recorded yet.
    void StartCase() {
        case_ = std::make_unique<QTemporaryDir>();
        SparkleModule::SettingsFolder = case_->path() + "/settings/";
        log_.lines.clear();
        shell_.commands.clear();
        quitRequests_ = 0;
    }

    // answer is the object name of the button pressed in the update window. A message is answered
    // with OK only when expectMessage is set. ScriptDone then confirms that every scripted step
    // was used.
    Outcome RunScenario(const Scenario& s, const char* answer, bool expectAlert, bool expectMessage) {
        Outcome outcome;
        const QString bundle = Prepare(s);
        ScriptedUserInteraction ui;
        if (expectAlert) {
            ui.OnModal("UpdateAlert",
                       [&outcome, answer](QDialog& d) { Press(d, answer, &outcome.alertTexts); });
        }
        if (expectMessage) ui.AnswerMessage(platform::kOKPressed);
        Check(bundle);
        EXPECT_TRUE(ui.ScriptDone());
        outcome.messages = ui.MessageTexts();
        outcome.log = log_.lines;
        outcome.commands = shell_.commands;
        outcome.quitRequests = quitRequests_;
        outcome.versionAfter = BundleVersion(bundle);
        // Hidden entries are listed too, so a leftover download or an old copy beside the bundle
        // shows up.
        outcome.leftBeside = QDir(case_->path() + "/Applications")
                                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The crafted entry climbs two levels, so both the case folder and the Applications folder
        // are checked for it.
        outcome.escaped = QFileInfo::exists(case_->path() + "/escaped") ||
                          QFileInfo::exists(case_->path() + "/Applications/escaped");
        return outcome;
    }

    static inline QTemporaryDir* work_ = nullptr;
    static inline fixture::SparkleFolder* keys_ = nullptr;
    static inline fixture::SparkleFolder* otherKeys_ = nullptr;
    static inline QProcess* server_ = nullptr;
    static inline int port_ = 0;

    // Created with the fixture, so SetUp can point the settings into it before any test body runs.
    std::unique_ptr<QTemporaryDir> case_ = std::make_unique<QTemporaryDir>();
    RecordingLog log_;
    RecordingShell shell_;
    // The scopes are declared after the objects they install, so they are built after them and
    // destroyed before them.
    platform::SystemLogScope logScope_{log_};
    platform::ShellScope shellScope_{shell_};
    FakeNetwork network_;  // installs itself for the fixture's lifetime
    int quitRequests_ = 0;
    QString archive_;  // the release archive of the last Prepare
    // The running bundle names an EdDSA key (SUPublicEDKey) and the release is signed with EdDSA; a
    // missing signature is then the DSA one alone.
    bool edDsa_ = false;
};

TEST_F(SelfUpdate, InstallsTheNewerVersionAndStartsIt) {
    const Outcome outcome = RunScenario({}, "InstallButton", true, false);

    EXPECT_TRUE(outcome.messages.isEmpty()) << outcome.messages.join(" | ").toStdString();
    // The window's three texts, in the order Press reads them: heading, text, release notes.
    ASSERT_EQ(outcome.alertTexts.size(), 3);
    EXPECT_EQ(outcome.alertTexts[0], "A new version of Feedsmith_II is available!");
    EXPECT_TRUE(outcome.alertTexts[1].contains("Feedsmith_II 2.0 is now available"))
        << outcome.alertTexts[1].toStdString();
    EXPECT_TRUE(outcome.alertTexts[1].contains("you have 1.0"));
    EXPECT_TRUE(outcome.alertTexts[2].contains("This is the last version of Feedsmith_II (2.0)"))
        << outcome.alertTexts[2].toStdString();

    EXPECT_EQ(outcome.versionAfter, "2.0");
    EXPECT_EQ(outcome.leftBeside, QStringList{"Feedsmith_II.app"}) << "no download or old bundle left";
    const QString executable = case_->path() + "/Applications/Feedsmith_II.app/Contents/MacOS/Feedsmith_II";
    EXPECT_TRUE(QFileInfo(executable).isExecutable());
    EXPECT_TRUE(QFileInfo(case_->path() +
                          "/Applications/Feedsmith_II.app/Contents/MacOS/Sparkle.framework/Versions/Current")
                    .isSymLink());
    // One quit request and one relaunch command, run in the background by its trailing "&",
    // complete the install.
    EXPECT_EQ(outcome.quitRequests, 1);
    ASSERT_EQ(outcome.commands.size(), 1);
    EXPECT_TRUE(outcome.commands[0].startsWith(platform::ShellPath(executable) + " "))
        << outcome.commands[0].toStdString();
    EXPECT_TRUE(outcome.commands[0].endsWith("&"));

    ASSERT_EQ(outcome.log.size(), 6) << outcome.log.join(" | ").toStdString();
    EXPECT_EQ(outcome.log[0], "didFinishLoadingAppcast");
    EXPECT_EQ(outcome.log[1], "didFindValidUpdate");
    EXPECT_EQ(outcome.log[2], "Title: Feedsmith_II Version 2.0");
    EXPECT_EQ(outcome.log[3], "Version: 2.0");
    // Only the start of the signature is fixed, since a DSA signature differs on every run.
    EXPECT_TRUE(outcome.log[4].startsWith("DSA Signature: MC")) << outcome.log[4].toStdString();
    EXPECT_EQ(outcome.log[5], "willInstallUpdate");
}

// A bundle that names an EdDSA key takes the release that carries its EdDSA signature.
TEST_F(SelfUpdate, InstallsAReleaseSignedWithTheEdDsaKeyTheBundleNames) {
    // This must be set before RunScenario, because Prepare reads it to choose keys and signature.
    edDsa_ = true;
    const Outcome outcome = RunScenario({}, "InstallButton", true, false);
    EXPECT_TRUE(outcome.messages.isEmpty()) << outcome.messages.join(" | ").toStdString();
    EXPECT_EQ(outcome.versionAfter, "2.0");
    EXPECT_EQ(outcome.quitRequests, 1);
}

TEST_F(SelfUpdate, UpToDateSaysSoWithTheVersionInUse) {
    Scenario s;
    // The offered version equals the running one, so no window opens and one message says so.
    s.offeredVersion = "1.0";
    const Outcome outcome = RunScenario(s, nullptr, false, true);
    ASSERT_EQ(outcome.messages.size(), 1);
    EXPECT_TRUE(outcome.messages[0].contains("Feedsmith_II 1.0 is currently the newest version available."));
    EXPECT_EQ(outcome.log, (QStringList{"didFinishLoadingAppcast", "updaterDidNotFindUpdate"}));
    EXPECT_EQ(outcome.versionAfter, "1.0");
    EXPECT_TRUE(outcome.commands.isEmpty());
}

TEST_F(SelfUpdate, TheUpdaterSpeaksThroughTheUserInteractionInForceNotTheOneOfItsStart) {
    Scenario s;
    s.offeredVersion = "1.0";
    const QString bundle = Prepare(s);
    SparkleModule::ProgramExecutablePath = bundle + "Contents/MacOS/Feedsmith_II";
    {
        ScriptedUserInteraction atStart;
        App::Instance().StartSelfUpdate();
    }
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    EXPECT_TRUE(App::Instance()._MenuCheckUpdate_Action());
    ASSERT_TRUE(QTest::qWaitFor([] { return !SparkleModule::Sparkle->IsChecking(); }, 60000));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("is currently the newest version"));
}

TEST_F(SelfUpdate, ASkippedVersionIsNeverOfferedAgainAndRemindLaterChangesNothing) {
    // Three checks of the same bundle: Later, then Skip, then a check that must find nothing new.
    const QString bundle = Prepare({});
    {
        ScriptedUserInteraction ui;
        ui.OnModal("UpdateAlert", [](QDialog& d) { Press(d, "LaterButton", nullptr); });
        Check(bundle);
        EXPECT_TRUE(ui.ScriptDone());
    }
    {
        ScriptedUserInteraction ui;
        ui.OnModal("UpdateAlert", [](QDialog& d) { Press(d, "SkipButton", nullptr); });
        Check(bundle);
        EXPECT_TRUE(ui.ScriptDone());
    }
    QFile skipped(SparkleModule::SettingsFolder + "SkippedUpdateVersions.txt");
    ASSERT_TRUE(skipped.open(QIODevice::ReadOnly));
    // Only Skip writes the version, so Later has left no trace.
    EXPECT_EQ(skipped.readAll(), "2.0\n");
    {
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        Check(bundle);
        EXPECT_TRUE(ui.ScriptDone());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.contains("is currently the newest version"));
    }
    EXPECT_EQ(BundleVersion(bundle), "1.0");
    EXPECT_TRUE(shell_.commands.isEmpty());
}

// Every refusal shows why, installs nothing and leaves nothing beside the bundle.
TEST_F(SelfUpdate, RefusesWhatCannotBeTrusted) {
    // alert tells whether the refusal comes after Install was pressed or before any window opens.
    // mentions is checked only when given.
    struct Case {
        const char* name;
        Scenario scenario;
        Text message;
        bool alert;                      // the update window came before the refusal
        const char* mentions = nullptr;  // a part of the message that names what was refused
    };
    Scenario badSignature;
    badSignature.signature = Signature::kOfOtherData;
    Scenario missingSignature;
    missingSignature.signature = Signature::kMissing;
    Scenario wrongKey;
    wrongKey.runningKey = RunningKey::kOther;
    Scenario noKey;
    noKey.runningKey = RunningKey::kNone;
    Scenario httpFeed;
    httpFeed.plainHttpFeed = true;
    Scenario httpRedirect;
    httpRedirect.feedRedirectsToHttp = true;
    Scenario archiveRedirect;
    archiveRedirect.archiveRedirectsToHttp = true;
    Scenario truncated;
    truncated.archive = Archive::kTruncated;
    Scenario dotDot;
    dotDot.archive = Archive::kDotDotEntry;
    Scenario otherProgram;
    otherProgram.archive = Archive::kOtherProgram;
    Scenario serverDown;
    serverDown.serverDown = true;
    // Designated initializers change only the feed body; every other field keeps its default.
    const Scenario notXml{.feedBody = QByteArray("<html><body>Maintenance</body>")};
    // 3 MiB of 'a', enough to be refused for size.
    const Scenario tooLarge{.feedBody = QByteArray(3 * 1024 * 1024, 'a')};

    const Case cases[] = {
        {"bad signature", badSignature, Text::kBadSignature, true},
        {"missing signature", missingSignature, Text::kNoSignature, true},
        {"wrong key", wrongKey, Text::kBadSignature, true},
        {"no key in the bundle", noKey, Text::kNoPublicKey, true},
        {"http feed", httpFeed, Text::kInsecureFeed, false, "http://127.0.0.1:"},
        {"redirect to http", httpRedirect, Text::kInsecureFeed, false, "http://127.0.0.1:"},
        {"archive redirected to http", archiveRedirect, Text::kInsecureDownload, true, "http://127.0.0.1:"},
        {"truncated download", truncated, Text::kWrongLength, true},
        {"entry ../", dotDot, Text::kUnsafeArchive, true},
        {"another program in the archive", otherProgram, Text::kWrongBundle, true},
        {"server down", serverDown, Text::kServerUnreachable, false},
        {"not XML", notXml, Text::kFeedUnreadable, false},
        {"too large", tooLarge, Text::kFeedTooLarge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh case folder and records, and Prepare's serial gives it a fresh
        // server folder.
        StartCase();
        const Outcome outcome = RunScenario(c.scenario, "InstallButton", c.alert, true);
        EXPECT_EQ(outcome.messages.size(), 1);
        // value(0) yields an empty string when no message came, so the check fails instead of
        // reading past the end. Only the text up to its first blank is compared.
        EXPECT_TRUE(outcome.messages.value(0).startsWith(Lead(c.message)))
            << outcome.messages.value(0).toStdString();
        if (c.mentions != nullptr) {
            EXPECT_TRUE(outcome.messages.value(0).contains(c.mentions))
                << outcome.messages.value(0).toStdString();
        }
        EXPECT_EQ(outcome.versionAfter, "1.0");
        EXPECT_EQ(outcome.leftBeside, QStringList{"Feedsmith_II.app"});
        EXPECT_FALSE(outcome.escaped);
        EXPECT_TRUE(outcome.commands.isEmpty());
        EXPECT_EQ(outcome.quitRequests, 0);
        EXPECT_FALSE(outcome.log.contains("willInstallUpdate"));
    }
}

// An archive that expands far beyond its size is stopped, says which limit with its figures, and
// leaves nothing unpacked.
TEST_F(SelfUpdate, AnArchiveThatExpandsTooFarIsStopped) {
    Scenario s;
    // 128 MiB of zeros compresses far below its unpacked size.
    s.zeroBytes = 128 * 1024 * 1024;
    const Outcome outcome = RunScenario(s, "InstallButton", true, true);
    const qint64 downloaded = QFileInfo(archive_).size();
    ASSERT_EQ(outcome.messages.size(), 1);
    // The arguments fill the text in order: the limit (download size times kExpansion), the
    // factor, then the download size.
    EXPECT_EQ(outcome.messages[0], updater::Tr(Text::kTooLarge, 0)
                                       .arg(downloaded * updater::kExpansion)
                                       .arg(updater::kExpansion)
                                       .arg(downloaded));
    EXPECT_EQ(outcome.versionAfter, "1.0");
    EXPECT_EQ(outcome.leftBeside, QStringList{"Feedsmith_II.app"});
    EXPECT_FALSE(outcome.log.contains("willInstallUpdate"));
}

// Unpacking runs beside the interface: the window shows how far it is, and its Cancel stops it and
// takes back what was unpacked. Were it run on the interface thread, the watch below would first run
// once the update was installed.
TEST_F(SelfUpdate, WhileUnpackingTheWindowLivesAndCancelStops) {
    Scenario s;
    // 20000 files make unpacking last long enough for the watch to catch it.
    s.extraFiles = 20000;
    const QString bundle = Prepare(s);
    ScriptedUserInteraction ui;
    ui.OnModal("UpdateAlert", [](QDialog& d) { Press(d, "InstallButton", nullptr); });
    QString progressSeen;
    QTimer watch;
    // With a zero interval, the timer fires on each pass of the event loop while the check waits.
    // It stops itself once it has seen progress and pressed Cancel.
    QObject::connect(&watch, &QTimer::timeout, [&progressSeen, &watch] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != "UpdateDownloadWindow" || !window->isVisible()) continue;
            const QString detail = window->findChild<QLabel*>("Detail")->text();
            if (window->findChild<QLabel*>("Text")->text().startsWith(Lead(Text::kUnpacking)) &&
                !detail.isEmpty()) {
                progressSeen = detail;
                watch.stop();
                window->findChild<QPushButton*>("CancelButton")->click();
            }
        }
    });
    watch.start(0);
    Check(bundle);
    EXPECT_TRUE(progressSeen.contains(" files and folders, ")) << progressSeen.toStdString();
    EXPECT_TRUE(ui.ScriptDone());
    // Cancel ends the update with no message at all.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(BundleVersion(bundle), "1.0");
    EXPECT_EQ(QDir(case_->path() + "/Applications")
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Feedsmith_II.app"});
    EXPECT_FALSE(log_.lines.contains("willInstallUpdate"));
    EXPECT_TRUE(shell_.commands.isEmpty());
}

// A disk that fills while the update downloads: the message says so in the interface language, not
// that the download was cancelled, and nothing is left beside the bundle.
TEST_F(SelfUpdate, AFullDiskIsToldInTheInterfaceLanguage) {
    // The test runs only where SmallDisk names a folder; otherwise it returns whatever
    // RunOnSmallDisk gives.
    if (support::SmallDisk().isEmpty()) return support::RunOnSmallDisk(32 * 1024);
    case_ = std::make_unique<QTemporaryDir>(support::SmallDisk() + "/case-XXXXXX");
    ASSERT_TRUE(case_->isValid());
    SparkleModule::SettingsFolder = case_->path() + "/settings/";
    const QString bundle = Prepare({});
    // All but a little of the space goes to a file of its own, so that the download cannot fit.
    QFile filler(case_->path() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'f');
    // The disk is filled until at most two blocks, 128 KiB, remain free.
    while (QStorageInfo(case_->path()).bytesAvailable() > 2 * block.size())
        ASSERT_TRUE(filler.write(block) == block.size() && filler.flush());
    // The archive is over four blocks, 256 KiB, so it cannot fit in what is left.
    ASSERT_GT(QFileInfo(archive_).size(), 4 * block.size());

    // The language is set before the check, and the expected text is built with Tr for the same
    // index 1.
    TamselBasic::Langage = 1;
    TamselBasic::SetLangage();
    ScriptedUserInteraction ui;
    ui.OnModal("UpdateAlert", [](QDialog& d) { Press(d, "InstallButton", nullptr); });
    ui.AnswerMessage(platform::kOKPressed);
    Check(bundle);
    EXPECT_TRUE(ui.ScriptDone());
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{updater::Tr(Text::kDownloadFailed, 1).arg(updater::Tr(Text::kNoSpaceLeft, 1))});
    EXPECT_EQ(BundleVersion(bundle), "1.0");
    EXPECT_EQ(QDir(case_->path() + "/Applications")
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Feedsmith_II.app"});
}

// A bundle that names an EdDSA key takes nothing but a good EdDSA signature made with that key.
TEST_F(SelfUpdate, ABundleThatNamesAnEdDsaKeyRequiresItsSignature) {
    const struct {
        const char* name;
        Signature signature;
        RunningKey runningKey;
        Text message;
    } cases[] = {
        {"bad EdDSA signature", Signature::kOfOtherData, RunningKey::kSame, Text::kBadSignature},
        // a good DSA signature does not stand in for the EdDSA one
        {"the DSA signature alone", Signature::kMissing, RunningKey::kSame, Text::kNoSignature},
        {"another EdDSA key", Signature::kGood, RunningKey::kOther, Text::kBadSignature},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        // Set after StartCase, so every row runs with EdDSA.
        edDsa_ = true;
        Scenario scenario;
        scenario.signature = c.signature;
        scenario.runningKey = c.runningKey;
        const Outcome outcome = RunScenario(scenario, "InstallButton", true, true);
        EXPECT_EQ(outcome.messages.size(), 1);
        EXPECT_TRUE(outcome.messages.value(0).startsWith(Lead(c.message)))
            << outcome.messages.value(0).toStdString();
        EXPECT_EQ(outcome.versionAfter, "1.0");
        EXPECT_EQ(outcome.leftBeside, QStringList{"Feedsmith_II.app"});
        EXPECT_EQ(outcome.quitRequests, 0);
    }
}

TEST_F(SelfUpdate, TheCheckingWindowCancelsTheCheckWithoutAWord) {
    const QString bundle = Prepare({});
    ScriptedUserInteraction ui;
    SparkleModule::ProgramExecutablePath = bundle + "Contents/MacOS/Feedsmith_II";
    App::Instance().StartSelfUpdate();
    EXPECT_TRUE(App::Instance()._MenuCheckUpdate_Action());
    // The check is still running right after the command, so there is time to press Cancel in its
    // window.
    ASSERT_TRUE(SparkleModule::Sparkle->IsChecking());
    QWidget* checking = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "UpdateCheckingWindow" && window->isVisible()) checking = window;
    }
    ASSERT_NE(checking, nullptr);
    checking->findChild<QPushButton*>("CancelButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !SparkleModule::Sparkle->IsChecking(); }, 60000));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.modalDialogs.isEmpty());
    EXPECT_TRUE(log_.lines.isEmpty());
}

TEST_F(SelfUpdate, OfflineTheCommandShowsTheTwoLineMessageAndStartsNothing) {
    const QString bundle = Prepare({});
    // With the network reported down, the command shows its message and no check begins.
    network_.connected = false;
    TamselBasic::Langage = 1;
    TamselBasic::SetLangage();
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    SparkleModule::ProgramExecutablePath = bundle + "Contents/MacOS/Feedsmith_II";
    App::Instance().StartSelfUpdate();
    EXPECT_TRUE(App::Instance()._MenuCheckUpdate_Action());
    EXPECT_FALSE(SparkleModule::Sparkle->IsChecking());
    EXPECT_EQ(
        ui.MessageTexts(),
        QStringList{"Vous n'êtes pas connectés à un réseau.\nVous ne pouvez vérifier les mises à jour..."});
    EXPECT_TRUE(log_.lines.isEmpty());
}

TEST_F(SelfUpdate, WithoutTheComponentStartUpSaysSoOnceAndTheCommandNeverChecks) {
    // Bare.app has no update component beside its executable.
    QDir().mkpath(case_->path() + "/Bare.app/Contents/MacOS");
    SparkleModule::ProgramExecutablePath = case_->path() + "/Bare.app/Contents/MacOS/Feedsmith_II";
    TamselBasic::Langage = 2;
    TamselBasic::SetLangage();
    SparkleModule::CheckAtStart = true;
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    App::Instance().StartSelfUpdate();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Fehler bei der Initialisierung von Sparkle"});
    EXPECT_FALSE(SparkleModule::gSparkleOn);
    EXPECT_FALSE(SparkleModule::Sparkle);
    EXPECT_TRUE(App::Instance()._MenuCheckUpdate_Action());
    // The command still returns true but adds no message; the one message is from start-up.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(log_.lines.isEmpty());
}

TEST_F(SelfUpdate, CheckAtStartShowsTheAdviceFirstAndThenChecks) {
    Scenario s;
    s.offeredVersion = "1.0";
    const QString bundle = Prepare(s);
    SparkleModule::ProgramExecutablePath = bundle + "Contents/MacOS/Feedsmith_II";
    TamselBasic::Langage = 0;
    TamselBasic::SetLangage();
    SparkleModule::CheckAtStart = true;
    std::optional<bool> itemShown;
    SparkleModule::ShowCheckUpdateItem = [&itemShown](bool shown) { itemShown = shown; };
    ScriptedUserInteraction ui;
    // Two OKs are scripted in order, the first for the advice and the second for the up-to-date
    // message.
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    App::Instance().StartSelfUpdate();
    EXPECT_TRUE(SparkleModule::Sparkle->IsChecking());
    EXPECT_EQ(itemShown, std::optional<bool>(true));
    ASSERT_TRUE(QTest::qWaitFor([] { return !SparkleModule::Sparkle->IsChecking(); }, 60000));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              "If the web link you seem blocked, during the audit of updates, click the menu Feedsmith_II");
    EXPECT_TRUE(ui.messages[1].text.contains("is currently the newest version"));
}

// The module tells the advice and waits for the front end to return before the check begins.
TEST_F(SelfUpdate, TheAdviceAtStartIsToldBeforeTheCheckBegins) {
    Scenario s;
    s.offeredVersion = "1.0";
    const QString bundle = Prepare(s);
    SparkleModule::ProgramExecutablePath = bundle + "Contents/MacOS/Feedsmith_II";
    SparkleModule::CheckAtStart = true;
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    // The interaction is given to the module directly, since InitSparkle is called here without
    // the App.
    SparkleModule::UpdaterUserInteraction = &ui;
    std::vector<SparkleModule::NoticeKind> told;
    bool checkingWhenTold = true;
    SparkleModule::InitSparkle([&](const SparkleModule::Notice& notice) {
        told.push_back(notice.kind);
        // Records whether the check had already begun at the moment the notice arrived.
        checkingWhenTold = SparkleModule::Sparkle && SparkleModule::Sparkle->IsChecking();
    });
    EXPECT_EQ(told, std::vector<SparkleModule::NoticeKind>{SparkleModule::NoticeKind::kCheckAtStartAdvice});
    EXPECT_FALSE(checkingWhenTold);
    ASSERT_TRUE(SparkleModule::Sparkle);
    EXPECT_TRUE(SparkleModule::Sparkle->IsChecking());
    ASSERT_TRUE(QTest::qWaitFor([] { return !SparkleModule::Sparkle->IsChecking(); }, 60000));
    EXPECT_TRUE(ui.ScriptDone());
}

TEST(SelfUpdateLog, EachEventWritesItsLinesInOrder) {
    RecordingLog log;
    platform::SystemLogScope scope(log);
    // The updater is built straight from the built bundle and fed events by hand, with no feed or
    // network involved.
    struct Probe : TSUUpdater {
        using TSUUpdater::TSUUpdater;
    };
    SparkleModule::ProgramExecutablePath =
        QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Feedsmith_II");
    ASSERT_TRUE(UpdaterComponent::LoadFramework(
        QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Sparkle.framework")));
    ScriptedUserInteraction ui;
    UpdaterComponent::Options options;
    options.bundlePath = QStringLiteral(FEEDSMITH_BUNDLE_DIR "/");
    options.ui = &ui;
    Probe updater(options);
    const UpdaterItem item(updater::OfferedUpdate{"Feedsmith_II Version 2.0", "2.0 beta", "MCwCFA==", "2.0"});
    updater.Event_didFindValidUpdate(item);
    EXPECT_EQ(log.lines, (QStringList{"didFindValidUpdate", "Title: Feedsmith_II Version 2.0",
                                      "Version: 2.0 beta", "DSA Signature: MCwCFA=="}));
    // Each remaining event writes a single line; the log is cleared first, so each comparison sees
    // that event alone.
    for (const auto& [event, line] : std::vector<std::pair<std::function<void()>, QString>>{
             {[&] { updater.Event_didFinishLoadingAppcast(); }, "didFinishLoadingAppcast"},
             {[&] { updater.Event_updaterDidNotFindUpdate(); }, "updaterDidNotFindUpdate"},
             {[&] { updater.Event_willInstallUpdate(item); }, "willInstallUpdate"}}) {
        log.lines.clear();
        event();
        EXPECT_EQ(log.lines, QStringList{line});
    }
}

}  // namespace
