// The program started as a build server starts it: no display, no QT_QPA_PLATFORM. The windows say in
// one line that they cannot open, a wrong command line gets its message, and prepare then release make a
// real application bundle ready and released.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

#include "support/bundle_fixture.h"

namespace {

struct ProgramRun {
    bool exited = false;  // ended by itself, neither crashed nor stopped
    int status = -1;
    QString out;
    QString err;
};

// fileSizeBlocks: a file-size limit (ulimit -f, in 512-byte blocks) to run the program under; 0 for none.
ProgramRun RunProgram(const QStringList& arguments, int fileSizeBlocks = 0) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(name);
    environment.insert("LANGUAGE", "en");
    process.setProcessEnvironment(environment);
    const QString program = QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Feedsmith_II");
    if (fileSizeBlocks > 0) {
        process.start("sh", QStringList{"-c", QString("ulimit -f %1; exec \"$0\" \"$@\"").arg(fileSizeBlocks),
                                        program} +
                                arguments);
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
    const ProgramRun limited = RunProgram(QStringList{"release", bundle} + options, 200);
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
