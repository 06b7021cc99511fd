// The program started as a build server starts it: no display, no QT_QPA_PLATFORM. The windows say in
// one line that they cannot open, a wrong command line gets its message, and prepare then release make a
// real application bundle ready and released.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <map>

#include "support/bundle_fixture.h"

namespace {

struct ProgramRun {
    bool exited = false;  // ended by itself, neither crashed nor stopped
    int status = -1;
    QString out;
    QString err;
};

// shellStart: shell commands run before the program takes the shell's place with "$@" as its arguments
// (a limit to set, arguments that a QString cannot carry); none when empty.
ProgramRun RunProgram(const QStringList& arguments, const QString& shellStart = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(name);
    environment.insert("LANGUAGE", "en");
    process.setProcessEnvironment(environment);
    const QString program = QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Feedsmith_II");
    if (!shellStart.isEmpty()) {
        process.start("sh", QStringList{"-c", shellStart + "; exec \"$0\" \"$@\"", program} + arguments);
    } else {
        process.start(program, arguments);
    }
    ProgramRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exited = process.exitStatus() == QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

std::string Described(const ProgramRun& run) {
    return QString("status %1, out: %2, err: %3").arg(run.status).arg(run.out, run.err).toStdString();
}

TEST(ProgramWithoutDisplay, TheWindowsSayInOneLineThatTheyCannotOpen) {
    QTemporaryDir temporary;
    const QString bundle = fixture::MakeBundle(temporary.path() + "/");
    for (const QStringList& arguments :
         {QStringList{}, QStringList{bundle}, QStringList{"-style", "fusion", "-reverse"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(arguments);
        ASSERT_TRUE(run.exited) << Described(run);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "Feedsmith_II: The windows cannot open: no display is available. The commands "
                  "prepare and release need none (see --help).\n");
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(ProgramWithoutDisplay, AWrongCommandLineGetsItsMessageAndStatus2) {
    QTemporaryDir temporary;
    const QString bundle = fixture::MakeBundle(temporary.path() + "/");
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"--bogus"}, "Unknown option: --bogus (see --help)."},
        {{"-platform", "offscreen", "--bogus"}, "Unknown option: --bogus (see --help)."},
        {{bundle, "Other.app"}, "Unknown command: " + bundle + " (prepare or release; see --help)."},
        {{"relase"}, "Unknown command: relase (prepare or release; see --help)."},
        {{"prepare", bundle, "--nickname", "Mine"},
         "The option --nickname does not go with prepare (see --help)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(c.arguments + QStringList{"--language", "en"});
        ASSERT_TRUE(run.exited) << Described(run);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "Feedsmith_II: " + c.message + "\n");
    }
}

TEST(ProgramWithoutDisplay, PrepareThenReleaseMakeARealBundleReadyAndReleased) {
    // A bundle as a real build lays it out: the program's own, with its binaries, resources, Info.plist
    // naming another feed, its own update framework in place and the public key of another pair.
    QTemporaryDir temporary;
    const QString apps = temporary.path() + "/Releases/";
    ASSERT_TRUE(QDir().mkpath(apps));
    QProcess copy;
    copy.start("cp", {"-R", QStringLiteral(FEEDSMITH_BUNDLE_DIR), apps + "Feedsmith_II.app"});
    ASSERT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0);
    const QString bundle = apps + "Feedsmith_II.app";
    const fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(temporary.path() + "/Tools/");
    const QStringList options = {"--sparkle", sparkle.folder, "--root",     "downloads.example.com/",
                                 "--folder",  "Smith",        "--language", "en"};

    const ProgramRun refused = RunProgram(QStringList{"prepare", bundle} + options);
    ASSERT_TRUE(refused.exited) << Described(refused);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(
        refused.err.contains("Contents/Resources/dsa_pub.pem in the bundle does not belong to the private "
                             "key " +
                             sparkle.folder + "dsa_priv.pem"))
        << Described(refused);

    ASSERT_TRUE(QFile::remove(bundle + "/Contents/Resources/dsa_pub.pem"));
    const ProgramRun prepared = RunProgram(QStringList{"prepare", bundle} + options);
    ASSERT_TRUE(prepared.exited) << Described(prepared);
    ASSERT_EQ(prepared.status, 0) << Described(prepared);
    EXPECT_TRUE(prepared.err.startsWith("Feedsmith_II: Unchanged: " + bundle +
                                        "/Contents/MacOS/Sparkle.framework/\n"))
        << Described(prepared);
    EXPECT_TRUE(prepared.err.endsWith("Feedsmith_II: " + bundle + "/ is ready for release.\n"));
    const QByteArray plist = fixture::ReadFile(bundle + "/Contents/Info.plist");
    EXPECT_TRUE(plist.contains("https://downloads.example.com/Smith/XFeedsmith_II.xml"))
        << plist.toStdString();
    EXPECT_EQ(plist.count("<key>SUFeedURL</key>"), 1);
    EXPECT_EQ(fixture::ReadFile(bundle + "/Contents/Resources/dsa_pub.pem"),
              fixture::ReadFile(sparkle.folder + "dsa_pub.pem"));

    const ProgramRun released = RunProgram(QStringList{"release", bundle} + options);
    ASSERT_TRUE(released.exited) << Described(released);
    ASSERT_EQ(released.status, 0) << Described(released);
    EXPECT_TRUE(released.err.endsWith("Feedsmith_II: The release is ready in " + apps + "\n"));
    const QStringList archives = QDir(apps).entryList({"Feedsmith_II_*.zip"});
    ASSERT_EQ(archives.size(), 1) << Described(released);
    QProcess unzip;
    unzip.start("unzip", {"-Z1", apps + archives.front()});
    ASSERT_TRUE(unzip.waitForFinished(60000) && unzip.exitCode() == 0);
    const QStringList entries = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n');
    EXPECT_TRUE(entries.contains("Feedsmith_II.app/Contents/MacOS/Feedsmith_II"));
    EXPECT_TRUE(entries.contains("Feedsmith_II.app/Contents/Resources/dsa_pub.pem"));
    for (const char* name : {"XFeedsmith_II.xml", "Feedsmith_II.xml"}) {
        EXPECT_TRUE(fixture::ReadFile(apps + name)
                        .contains(("https://downloads.example.com/Smith/" + archives.front()).toUtf8()))
            << name;
    }
    EXPECT_TRUE(fixture::ReadFile(apps + "DescriptionFeedsmith_II.html")
                    .contains("This is the last version of Feedsmith_II"));

    // Under a file-size limit that the archive passes, the program is not killed: it says why, and the
    // release just made stays as it is.
    const QStringList published = QDir(apps).entryList(QDir::Files | QDir::Hidden);
    std::map<QString, QByteArray> before;
    for (const QString& name : published) before[name] = fixture::ReadFile(apps + name);
    const ProgramRun limited = RunProgram(QStringList{"release", bundle} + options, "ulimit -f 200");
    ASSERT_TRUE(limited.exited) << Described(limited);
    EXPECT_EQ(limited.status, 1) << Described(limited);
    EXPECT_TRUE(
        limited.err.contains("would be larger than the file-size limit set for this program (ulimit -f)"))
        << Described(limited);
    EXPECT_EQ(QDir(apps).entryList(QDir::Files | QDir::Hidden), published);
    for (const QString& name : published)
        EXPECT_EQ(fixture::ReadFile(apps + name), before[name]) << name.toStdString();
}

}  // namespace

namespace {

// Shell commands that make the program's arguments "$3", then the path that printf makes of format with "$1"
// and "$2" (bytes that QProcess could not pass), then the rest.
QString BytesAsSecondArgument(const QString& format) {
    return "b=\"$(printf '" + format +
           "' \"$1\" \"$2\")\"; shift 2; c=$1; shift; set -- \"$c\" \"$b\" \"$@\"";
}

std::string ReadRaw(const QByteArray& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Names are bytes: a bundle in a folder whose name is not UTF-8 is prepared where it is; a bundle whose own
// name is not, which no release file could be named after, is refused with the reason.
TEST(ProgramWithoutDisplay, ABundleUnderAFolderWhoseNameIsNotUtf8IsReached) {
    QTemporaryDir temporary;
    const QString base = temporary.path() + "/";
    const fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(base + "Tools/");
    fixture::BundleSpec spec;
    spec.name = "My App.app";
    fixture::MakeBundle(base + "plain/", spec);
    const QByteArray folder = QFile::encodeName(base) + "caf\xE9";
    ASSERT_EQ(::rename(QFile::encodeName(base + "plain").constData(), folder.constData()), 0);
    const QStringList options = {"--sparkle", sparkle.folder, "--root", "downloads.example.com/"};

    const ProgramRun prepared = RunProgram(QStringList{base + "caf", "My App.app", "prepare"} + options,
                                           BytesAsSecondArgument("%s\\351/%s"));
    ASSERT_TRUE(prepared.exited) << Described(prepared);
    EXPECT_EQ(prepared.status, 0) << Described(prepared);
    const std::string plist = ReadRaw(folder + "/My App.app/Contents/Info.plist");
    EXPECT_NE(plist.find("https://downloads.example.com/My_App/XMy_App.xml"), std::string::npos) << plist;
    EXPECT_EQ(ReadRaw(folder + "/My App.app/Contents/Resources/dsa_pub.pem"),
              fixture::ReadFile(sparkle.folder + "dsa_pub.pem").toStdString());

    const QByteArray renamed = folder + "/caf\xE9.app";
    ASSERT_EQ(::rename((folder + "/My App.app").constData(), renamed.constData()), 0);
    const ProgramRun refused = RunProgram(QStringList{base + "caf", "caf", "prepare"} + options,
                                          BytesAsSecondArgument("%s\\351/%s\\351.app"));
    ASSERT_TRUE(refused.exited) << Described(refused);
    EXPECT_EQ(refused.status, 1) << Described(refused);
    EXPECT_TRUE(refused.err.contains("is not valid UTF-8: its release files could not be named after it"))
        << Described(refused);
}
