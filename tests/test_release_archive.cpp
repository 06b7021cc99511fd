/*
 * Tests the release-archive step of the main window and the progress window shown while it runs.
 * MakeBundle builds a small bundle in a release folder and sets the shared MW singleton's fields.
 * ZipAppFile then archives that bundle under a temporary name beside it, and PendingRelease.Commit
 * (called by ArchiveAndCommit) gives the archive its release name, PrgNameSS plus the suffix plus
 * ".zip". ScriptedUserInteraction has answers queued with AnswerMessage, and its MessageTexts and
 * progressTexts are then checked; Failed builds the expected failure text. FakeDitto points the
 * global release::DittoProgram at a shell script, and TearDown points it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "logic/archive/zip_archive.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/qt/qt_user_interaction.h"
#include "support/bundle_fixture.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"
#include "util/files.h"

namespace {

// A failed open ends only this helper, as gtest's fatal assertions do in a void function, so the
// calling test keeps running and fails later on the missing content.
void Write(const QString& path, const QByteArray& content, QFile::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // An empty set keeps the permissions the file was created with; WriteOwner alone makes the
    // file unreadable, which AFileThatCannotBeReadIsNamed relies on.
    if (permissions) file.setPermissions(permissions);
}

// A file that is missing or cannot be opened reads as an empty array, so comparisons against
// expected content fail without stopping the test.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message that says no archive was made, and why.
QString Failed(const QString& why) { return SparkleModule::StrErrorInCompression + "\n" + why; }

// "unzip -Z1" lists one entry name per line, so the first line is the archive's top entry; the
// tests expect the bundle folder itself, "My App.app/". The exit status is not checked, so a
// failed run gives an empty string.
QString FirstEntry(const QString& archive) {
    QProcess process;
    process.start("unzip", {"-Z1", archive});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0);
}

// A small bundle in a release folder, and the main window's state for it.
QString MakeBundle(const QString& releaseFolder, const QString& programName) {
    // The bundle has no Resources folder; tests that need one create Contents/Resources through
    // Write, which makes the parent folders. The returned path ends in "/", as bundle +
    // "Contents/..." and bundle.chopped(1) show.
    fixture::BundleSpec spec;
    spec.name = programName + ".app";
    spec.infoPlist = "<plist/>\n";
    spec.executable = "binary";
    spec.withResourcesFolder = false;
    const QString bundle = fixture::MakeBundle(releaseFolder, spec);
    // MW is one instance shared by every test, so each test sets the fields it depends on again.
    // PrgNameSS swaps spaces for underscores, so "My App" becomes "My_App" and the release archive
    // is "My_App_1.2.0.zip".
    MW& mw = MW::Instance();
    mw.AppFolderItem = bundle;
    mw.PrgName = programName;
    mw.PrgNameSS = QString(programName).replace(' ', '_');
    mw.Version = "1.2.0";
    return bundle;
}

// Makes the archive as the first feed's stage does and puts it in place as that stage's Save does.
QString ArchiveAndCommit() {
    MW& mw = MW::Instance();
    // ZipAppFile returns the archive's length in bytes as text, or an empty string when no archive
    // was made, and in that case nothing is committed.
    const QString length = mw.ZipAppFile("_1.2.0");
    if (!length.isEmpty()) {
        EXPECT_EQ(mw.PendingRelease.Commit(), files::kNoError);
    }
    return length;
}

class ReleaseArchiveTest : public ::testing::Test {
protected:
    // Switches to English so the message and progress texts match the English strings below;
    // TearDown restores the tool path because FakeDitto changes a global that later tests would
    // otherwise still use.
    void SetUp() override { TamselBasic::ApplyLanguage(0); }
    void TearDown() override { release::DittoProgram = "/usr/bin/ditto"; }

    // A stand-in for the macOS tool: records its arguments one per line, then runs the given shell
    // text (which finds the target in $6).
    void FakeDitto(const QString& then) {
        // The folder name holds a space, so the tool's own path must reach the system unsplit. The
        // script writes its arguments to "arguments" beside itself, one per line, and the target
        // is the sixth argument (-c -k --rsrc --keepParent source target).
        release::DittoProgram = work.filePath("tool box/ditto");
        Write(
            release::DittoProgram,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments\"\n" +
                then.toUtf8() + "\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Each test gets a fresh folder, which is removed with everything in it when the fixture ends.
    QTemporaryDir work;
};

TEST_F(ReleaseArchiveTest, TheBundleIsArchivedBesideItselfUnderTheReleaseNameReplacingTheEarlierOne) {
    // The system tool is absent here, so this archive is made without it.
    ASSERT_FALSE(QFile::exists(release::DittoProgram));
    const QString folder = work.filePath("Rel ease") + "/";
    const QString bundle = MakeBundle(folder, "My App");
    // This earlier content is under 100 bytes, so the length check below shows the file was
    // replaced by the new archive.
    Write(folder + "My_App_1.2.0.zip", "an archive of an earlier run");
    ScriptedUserInteraction ui;

    const QString length = ArchiveAndCommit();

    const QString released = folder + "My_App_1.2.0.zip";
    EXPECT_EQ(length, QString::number(QFileInfo(released).size()));
    EXPECT_GT(length.toLongLong(), 100);
    EXPECT_FALSE(QFile::exists(folder + "My App.app.zip"));
    EXPECT_EQ(FirstEntry(released), "My App.app/");
    EXPECT_EQ(ui.progressTexts, QStringList{QString::fromUtf8("Archiving the application…")});
    // The progress text was set, but progressShown stayed false for this short task.
    EXPECT_FALSE(ui.progressShown);
    EXPECT_TRUE(QFileInfo(bundle).isDir());
}

// The new archive waits under a temporary name: the published one stays until the release is committed,
// and a release given up leaves nothing of the new archive behind.
TEST_F(ReleaseArchiveTest, TheNewArchiveTakesTheReleaseNameOnlyWhenTheReleaseIsCommitted) {
    const QString folder = work.filePath("Rel ease") + "/";
    MakeBundle(folder, "My App");
    Write(folder + "My_App_1.2.0.zip", "the published archive");
    ScriptedUserInteraction ui;
    MW& mw = MW::Instance();

    // No Commit here: the new archive exists only at the temporary path in mw.NewArchive, and
    // Discard must remove it and leave the published file as it was.
    const QString length = mw.ZipAppFile("_1.2.0");

    ASSERT_FALSE(length.isEmpty());
    EXPECT_EQ(Read(folder + "My_App_1.2.0.zip"), "the published archive");
    EXPECT_EQ(QString::number(QFileInfo(mw.NewArchive).size()), length);
    EXPECT_EQ(FirstEntry(mw.NewArchive), "My App.app/");
    mw.PendingRelease.Discard();
    EXPECT_FALSE(QFileInfo::exists(mw.NewArchive));
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              (QStringList{"My App.app", "My_App_1.2.0.zip"}));
    EXPECT_EQ(Read(folder + "My_App_1.2.0.zip"), "the published archive");
}

TEST_F(ReleaseArchiveTest, AFolderAboveTheBundleNamedLikeItDoesNotHideTheEarlierArchive) {
    // Folders whose names hold ".app" or the program's name: the earlier archive is still found.
    for (const char* folderName : {"Apps.apple", "My App", "my app.app"}) {
        // Each pass uses its own folder, with a name that looks like the bundle or holds ".app".
        const QString folder = work.filePath(folderName) + "/";
        MakeBundle(folder, "My App");
        Write(folder + "My_App_1.2.0.zip", "earlier");
        ScriptedUserInteraction ui;

        const QString length = ArchiveAndCommit();
        EXPECT_EQ(length, QString::number(QFileInfo(folder + "My_App_1.2.0.zip").size())) << folderName;
        EXPECT_EQ(FirstEntry(folder + "My_App_1.2.0.zip"), "My App.app/") << folderName;
        EXPECT_FALSE(QFile::exists(folder + "My App.app.zip")) << folderName;
    }
}

TEST_F(ReleaseArchiveTest, NothingIsArchivedWithoutABundle) {
    ScriptedUserInteraction ui;
    // Two answers for two expected messages; ScriptedUserInteraction answers them in the order
    // they are asked.
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    MW& mw = MW::Instance();
    mw.AppFolderItem = "";
    EXPECT_EQ(mw.CompressFile("_1.0"), "");
    EXPECT_EQ(mw.ZipAppFile("_1.0"), "");

    // The folder is never created, so archiving must fail and leave the work folder empty.
    mw.AppFolderItem = work.filePath("Gone.app") + "/";  // chosen, then removed
    EXPECT_EQ(mw.ZipAppFile("_1.0"), "");
    EXPECT_EQ(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_EQ(ui.MessageTexts().size(), 2) << ui.MessageTexts().join("|").toStdString();
    for (const QString& text : ui.MessageTexts())
        EXPECT_TRUE(text.startsWith(SparkleModule::StrErrorInCompression));
}

TEST_F(ReleaseArchiveTest, TheMacOSToolGetsEveryPathAsOneArgument) {
    const QString folder = work.filePath("Rel ease") + "/";
    // A quote, parentheses, an ampersand and "$HOME" would be split or expanded if any path went
    // through a shell; the release file name below keeps "$HOME" as it stands.
    const QString bundle = MakeBundle(folder, "Bob's App (1) & $HOME");
    FakeDitto("printf 'zip' > \"$6\"");
    ScriptedUserInteraction ui;

    // The script writes the three bytes "zip", so the returned length is "3".
    EXPECT_EQ(ArchiveAndCommit(), "3");

    // The tool writes a short temporary name beside the target, renamed once the tool has succeeded.
    const QStringList arguments = QString::fromUtf8(Read(work.filePath("tool box/arguments"))).split('\n');
    // Six arguments plus the empty string after the last newline make seven parts.
    ASSERT_EQ(arguments.size(), 7);
    // chopped(1) drops the bundle path's trailing slash.
    EXPECT_EQ(arguments.mid(0, 5), (QStringList{"-c", "-k", "--rsrc", "--keepParent", bundle.chopped(1)}));
    EXPECT_TRUE(arguments[5].startsWith(folder));
    // The temporary name starts with a dot, so it is hidden, and has the shape ".fsmtmp-" + 16 hex
    // digits + "-" + 6 letters or digits.
    EXPECT_TRUE(QRegularExpression("^\\.fsmtmp-[0-9a-f]{16}-[0-9A-Za-z]{6}$")
                    .match(QFileInfo(arguments[5]).fileName())
                    .hasMatch())
        << arguments[5].toStdString();
    EXPECT_EQ(Read(folder + "Bob's_App_(1)_&_$HOME_1.2.0.zip"), "zip");
    // Only the bundle and the release archive remain: the temporary file was renamed. The
    // arguments file lives in "tool box", not here.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              (QStringList{"Bob's App (1) & $HOME.app", "Bob's_App_(1)_&_$HOME_1.2.0.zip"}));
    EXPECT_EQ(ui.progressTexts.size(), 1);
}

TEST_F(ReleaseArchiveTest, AFailedArchiveKeepsTheEarlierReleaseAndSaysWhy) {
    const auto everything = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;
    {
        SCOPED_TRACE("the tool fails");
        const QString folder = work.filePath("Tool") + "/";
        MakeBundle(folder, "My App");
        Write(folder + "My_App_1.2.0.zip", "the published archive");
        // The script leaves a partial file at the target and then fails. The message must carry
        // the exit status and the tool's standard error, and the partial file must be gone.
        FakeDitto("printf 'part' > \"$6\"; echo 'disk on fire' >&2; exit 1");
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        EXPECT_EQ(ArchiveAndCommit(), "");
        EXPECT_EQ(ui.MessageTexts(),
                  QStringList{Failed("The archiving tool failed (exit status 1): disk on fire")});
        EXPECT_EQ(Read(folder + "My_App_1.2.0.zip"), "the published archive");
        EXPECT_EQ(QDir(folder).entryList(everything), (QStringList{"My App.app", "My_App_1.2.0.zip"}));
        // Restored inside the block so the next scenarios do not run the failing script.
        release::DittoProgram = "/usr/bin/ditto";
    }
    {
        SCOPED_TRACE("the disk is full");
        const QString folder = work.filePath("Full") + "/";
        const QString bundle = MakeBundle(folder, "My App");
        // 256 KiB of random bytes cannot compress below the 64 KiB limit set below.
        QByteArray noise(256 * 1024, '\0');
        for (char& c : noise) c = static_cast<char>(QRandomGenerator::global()->generate());
        Write(bundle + "Contents/Resources/noise", noise);  // does not compress below the limit
        Write(folder + "My_App_1.2.0.zip", "the published archive");
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);

        // A file-size limit makes every write past 64 KiB fail as on a full disk.
        rlimit saved{};
        // The old limit is saved so it can be restored right after the archive, before any other
        // file is written.
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        // When a write goes past RLIMIT_FSIZE the system sends SIGXFSZ, which would end the test
        // process by default; ignored, the write just fails, as on a full disk. The limit is
        // inherited by any tool the archive step starts.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString length = ArchiveAndCommit();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        EXPECT_EQ(length, "");
        EXPECT_EQ(ui.MessageTexts(),
                  QStringList{Failed("There is not enough space left on the disk for the archive \"" +
                                     folder + "My_App_1.2.0.zip\".")});
        EXPECT_EQ(Read(folder + "My_App_1.2.0.zip"), "the published archive");
        EXPECT_EQ(QDir(folder).entryList(everything), (QStringList{"My App.app", "My_App_1.2.0.zip"}));
    }
    {
        SCOPED_TRACE("the release name is taken by a folder");
        const QString folder = work.filePath("Taken") + "/";
        MakeBundle(folder, "My App");
        // A non-empty folder holds the release name, so the finished archive cannot be renamed
        // onto it; the folder and the user's file inside it must survive.
        Write(folder + "My_App_1.2.0.zip/keep", "a file the user keeps");
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        EXPECT_EQ(ArchiveAndCommit(), "");
        EXPECT_EQ(
            ui.MessageTexts(),
            QStringList{Failed("The archive could not be given its release name \"My_App_1.2.0.zip\".")});
        EXPECT_EQ(Read(folder + "My_App_1.2.0.zip/keep"), "a file the user keeps");
    }
}

TEST_F(ReleaseArchiveTest, AFileThatCannotBeReadIsNamed) {
    // Permission checks do not apply to root, so the unreadable file would be read.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const QString folder = work.filePath("Rel ease") + "/";
    const QString bundle = MakeBundle(folder, "My App");
    // Owner write permission only, so the archive step cannot read this file.
    Write(bundle + "Contents/Resources/secret", "x", QFile::WriteOwner);
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    EXPECT_EQ(ArchiveAndCommit(), "");
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{Failed("Permission denied: \"" + bundle + "Contents/Resources/secret\".")});
}

TEST_F(ReleaseArchiveTest, PartsLeftByAnInterruptedArchiveGoWhenTheNextStarts) {
    const QString folder = work.filePath("Rel ease") + "/";
    MakeBundle(folder, "My App");
    // encodeName gives the path in the file system's encoding, the form TemporaryPathBeside takes.
    const std::filesystem::path target(QFile::encodeName(folder + "My App.app.zip").toStdString());
    const QString stale = QFile::decodeName(QByteArray::fromStdString(release::TemporaryPathBeside(target)));
    const QString othersTemporary = QFile::decodeName(
        QByteArray::fromStdString(release::TemporaryPathBeside(target.parent_path() / "Other.app.zip")));
    // The first three files are leftovers of this target's archive and must be removed. The others
    // are kept: two belong to Other.app.zip, and ".notes.part" has no number before ".part".
    Write(stale, "half an archive");
    Write(folder + ".My App.app.zip.4711.part", "half an archive, as earlier versions named it");
    Write(folder + ".fsze6ea9bd2e698a21c.815.part", "half an archive, as the last version named it");
    Write(folder + ".Other.app.zip.1.part", "another archive's");
    Write(othersTemporary, "another archive's");
    Write(folder + ".My App.app.zip.notes.part", "not a name of ours");
    ScriptedUserInteraction ui;

    EXPECT_FALSE(ArchiveAndCommit().isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              (QStringList{QFileInfo(othersTemporary).fileName(), ".My App.app.zip.notes.part",
                           ".Other.app.zip.1.part", "My App.app", "My_App_1.2.0.zip"}));
}

// The archive is made under a name of the program's own: a file of the user's named like the bundle's
// archive stays, and a bundle whose name holds ".app" twice, or not at its end, gets its release archive.
TEST_F(ReleaseArchiveTest, NoFileOfTheUsersIsTakenForTheArchiveWhileItIsMade) {
    // "My.app" and "Foo.apple" put ".app" twice or in the middle of the bundle's name. For each,
    // the user's "<name>.app.zip" must stay untouched beside the release archive.
    for (const char* program : {"My App", "My.app", "Foo.apple"}) {
        const QString folder = work.filePath(program) + "/";
        MakeBundle(folder, program);
        const QString users = folder + QString(program) + ".app.zip";
        Write(users, "the user's own");
        ScriptedUserInteraction ui;

        const QString length = ArchiveAndCommit();

        const QString released = QString(program).replace(' ', '_') + "_1.2.0.zip";
        EXPECT_EQ(length, QString::number(QFileInfo(folder + released).size())) << program;
        EXPECT_EQ(Read(users), "the user's own") << program;
        EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  (QStringList{QString(program) + ".app", QString(program) + ".app.zip", released}))
            << program;
    }
}

TEST_F(ReleaseArchiveTest, ANameNearTheSystemsLimitIsArchived) {
    const QString folder = work.filePath("Rel ease") + "/";
    // 236 bytes plus "_1.2.0.zip" makes a 246-byte release name, just under the usual 255-byte
    // limit for one file name.
    const QString name(236, 'A');  // the bundle's name is 240 bytes, its archive's 244
    MakeBundle(folder, name);
    ScriptedUserInteraction ui;
    const QString length = ArchiveAndCommit();
    EXPECT_EQ(length, QString::number(QFileInfo(folder + name + "_1.2.0.zip").size()));
    EXPECT_FALSE(length.isEmpty()) << ui.MessageTexts().join('\n').toStdString();
}

TEST_F(ReleaseArchiveTest, ItemsLeftOutAndNamesThatAreNotUtf8AreNamed) {
    const QString folder = work.filePath("Rel ease") + "/";
    const QString bundle = MakeBundle(folder, "My App");
    const QString pipe = bundle + "Contents/Resources/pipe";
    ASSERT_TRUE(QDir().mkpath(bundle + "Contents/Resources"));
    // A named pipe is a special file that cannot be archived, so it must be left out and reported.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // The byte 0xE9 alone is not valid UTF-8, so the name is built as raw bytes and created with
    // POSIX open; a QString path would be converted first.
    const QByteArray latin1Name = QFile::encodeName(bundle + "Contents/Resources/") + "caf\xE9.txt";
    const int fd = ::open(latin1Name.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ScriptedUserInteraction ui;
    // One answer each for the left-out item and the non-UTF-8 name.
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);

    EXPECT_FALSE(ArchiveAndCommit().isEmpty());
    EXPECT_EQ(
        ui.MessageTexts(),
        (QStringList{"These items of the application cannot go into an archive and were left out:\n" + pipe,
                     "These names are not valid UTF-8: they are archived as they are and may read "
                     "differently once unpacked:\n" +
                         QFile::decodeName(latin1Name)}));

    // Readers that trust the UTF-8 mark open the archive; only the Latin-1 name goes without it.
    QProcess python;
    // testzip checks every entry's CRC. The script then prints the entries without general-purpose
    // flag bit 11 (0x800), the ZIP mark for UTF-8 names, so only the Latin-1 name should be
    // listed.
    python.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "assert z.testzip() is None\n"
                             "print(sorted(i.filename for i in z.infolist() if not i.flag_bits & 0x800))\n",
                             folder + "My_App_1.2.0.zip"});
    // -1 waits with no timeout.
    ASSERT_TRUE(python.waitForFinished(-1));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Without the mark, Python reads the byte 0xE9 as CP437's "Θ".
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QString::fromUtf8("['My App.app/Contents/Resources/cafΘ.txt']\n"));
    ::unlink(latin1Name.constData());  // a name the temporary folder's own clean-up cannot spell
}

// Returns the first visible top-level QProgressDialog, or nullptr when none is shown.
QProgressDialog* VisibleProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (progress != nullptr && progress->isVisible()) return progress;
    }
    return nullptr;
}

TEST(ProgressWindow, IsModalAndFollowsTheTask) {
    platform::QtUserInteraction ui;
    // The dialog must be visible at once, with no delay before it appears.
    ui.BeginProgress("Archiving");
    QProgressDialog* dialog = VisibleProgressWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(), "Archiving");
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // Only the ratio is checked, so the dialog may scale the numbers: 250 of 1000 must show a
    // quarter of the bar.
    ui.SetProgress(250, 1000);
    EXPECT_EQ(dialog->value() * 4, dialog->maximum());
    // With a maximum of 0, QProgressDialog shows a busy bar and no percentage.
    ui.SetProgress(0, 0);  // unknown: a busy bar
    EXPECT_EQ(dialog->maximum(), 0);
    ui.EndProgress();
    EXPECT_EQ(VisibleProgressWindow(), nullptr);
}

TEST(ProgressWindow, StaysUpUntilTheTaskEnds) {
    // Once hidden it would no longer hold the other windows off, and Save or Open could start again
    // in the middle of the archive.
    platform::QtUserInteraction ui;
    ui.BeginProgress("Archiving");
    QProgressDialog* dialog = VisibleProgressWindow();
    ASSERT_NE(dialog, nullptr);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape would normally cancel and hide a QProgressDialog; here it must stay.
    QApplication::sendEvent(dialog, &escape);
    EXPECT_EQ(VisibleProgressWindow(), dialog);
    dialog->close();  // the close box
    // Whether the close is refused or the next progress update shows the window again, after
    // SetProgress it must be visible and the active modal widget.
    ui.SetProgress(1, 2);
    EXPECT_EQ(VisibleProgressWindow(), dialog);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);

    ui.EndProgress();
    EXPECT_EQ(VisibleProgressWindow(), nullptr);
}

}  // namespace
