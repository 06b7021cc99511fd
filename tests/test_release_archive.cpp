#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>

#include "logic/release/archive.h"
#include "platform/qt/qt_user_interaction.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"

namespace {

void Write(const QString& path, const QByteArray& content, QFile::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (permissions) file.setPermissions(permissions);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FirstEntry(const QString& archive) {
    QProcess process;
    process.start("unzip", {"-Z1", archive});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0);
}

// A small bundle in a release folder, and the main window's state for it.
QString MakeBundle(const QString& releaseFolder, const QString& programName) {
    const QString bundle = releaseFolder + programName + ".app/";
    Write(bundle + "Contents/Info.plist", "<plist/>\n");
    Write(bundle + "Contents/MacOS/" + programName, "binary",
          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MW& mw = MW::Instance();
    mw.AppFolderItem = bundle;
    mw.PrgName = programName;
    mw.PrgNameSS = QString(programName).replace(' ', '_');
    mw.Version = "1.2.0";
    return bundle;
}

class ReleaseArchiveTest : public ::testing::Test {
protected:
    void TearDown() override { release::DittoProgram = "/usr/bin/ditto"; }

    // A stand-in for the macOS tool: records its arguments one per line, then runs the given shell
    // text (which finds the target in $6).
    void FakeDitto(const QString& then) {
        release::DittoProgram = work.filePath("tool box/ditto");
        Write(
            release::DittoProgram,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments\"\n" +
                then.toUtf8() + "\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir work;
};

TEST_F(ReleaseArchiveTest, TheBundleIsArchivedBesideItselfUnderTheReleaseNameReplacingTheEarlierOne) {
    ASSERT_FALSE(QFile::exists(release::DittoProgram));
    const QString folder = work.filePath("Rel ease") + "/";
    const QString bundle = MakeBundle(folder, "My App");
    Write(folder + "My_App_1.2.0.zip", "an archive of an earlier run");
    ScriptedUserInteraction ui;

    const QString length = MW::Instance().ZipAppFile("_1.2.0");

    const QString released = folder + "My_App_1.2.0.zip";
    EXPECT_EQ(length, QString::number(QFileInfo(released).size()));
    EXPECT_GT(length.toLongLong(), 100);
    EXPECT_FALSE(QFile::exists(folder + "My App.app.zip"));
    EXPECT_EQ(FirstEntry(released), "My App.app/");
    EXPECT_EQ(ui.progressTexts, QStringList{QString::fromUtf8("Archiving the application…")});
    EXPECT_FALSE(ui.progressShown);
    EXPECT_TRUE(QFileInfo(bundle).isDir());
}

TEST_F(ReleaseArchiveTest, AFolderAboveTheBundleNamedLikeItDoesNotHideTheEarlierArchive) {
    // Folders whose names hold ".app" or the program's name: the earlier archive is still found.
    for (const char* folderName : {"Apps.apple", "My App", "my app.app"}) {
        const QString folder = work.filePath(folderName) + "/";
        MakeBundle(folder, "My App");
        Write(folder + "My_App_1.2.0.zip", "earlier");
        ScriptedUserInteraction ui;

        const QString length = MW::Instance().ZipAppFile("_1.2.0");
        EXPECT_EQ(length, QString::number(QFileInfo(folder + "My_App_1.2.0.zip").size())) << folderName;
        EXPECT_EQ(FirstEntry(folder + "My_App_1.2.0.zip"), "My App.app/") << folderName;
        EXPECT_FALSE(QFile::exists(folder + "My App.app.zip")) << folderName;
    }
}

TEST_F(ReleaseArchiveTest, NothingIsArchivedWithoutABundle) {
    ScriptedUserInteraction ui;
    MW& mw = MW::Instance();
    mw.AppFolderItem = "";
    EXPECT_EQ(mw.CompressFile("_1.0"), "");
    EXPECT_EQ(mw.ZipAppFile("_1.0"), "");

    mw.AppFolderItem = work.filePath("Gone.app") + "/";  // chosen, then removed
    EXPECT_EQ(mw.ZipAppFile("_1.0"), "");
    EXPECT_EQ(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(ReleaseArchiveTest, TheMacOSToolGetsEveryPathAsOneArgument) {
    const QString folder = work.filePath("Rel ease") + "/";
    const QString bundle = MakeBundle(folder, "Bob's App (1) & $HOME");
    FakeDitto("printf 'zip' > \"$6\"");
    ScriptedUserInteraction ui;

    EXPECT_EQ(MW::Instance().ZipAppFile("_1.2.0"), "3");

    const QString target = folder + "Bob's App (1) & $HOME.app.zip";
    EXPECT_EQ(QString::fromUtf8(Read(work.filePath("tool box/arguments"))),
              "-c\n-k\n--rsrc\n--keepParent\n" + bundle.chopped(1) + "\n" + target + "\n");
    EXPECT_EQ(Read(folder + "Bob's_App_(1)_&_$HOME_1.2.0.zip"), "zip");
    EXPECT_EQ(ui.progressTexts.size(), 1);
}

TEST_F(ReleaseArchiveTest, AnArchiveLeftByAnEarlierRunIsNotReleasedWhenTheToolFails) {
    const QString folder = work.filePath("Rel ease") + "/";
    MakeBundle(folder, "My App");
    Write(folder + "My App.app.zip", "stale archive of an older build");
    FakeDitto("exit 1");
    ScriptedUserInteraction ui;

    EXPECT_EQ(MW::Instance().ZipAppFile("_1.2.0"), "");
    EXPECT_FALSE(QFile::exists(folder + "My App.app.zip"));
    EXPECT_FALSE(QFile::exists(folder + "My_App_1.2.0.zip"));
}

QProgressDialog* VisibleProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (progress != nullptr && progress->isVisible()) return progress;
    }
    return nullptr;
}

TEST(ProgressWindow, IsModalAndFollowsTheTask) {
    platform::QtUserInteraction ui;
    ui.BeginProgress("Archiving");
    QProgressDialog* dialog = VisibleProgressWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(), "Archiving");
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    ui.SetProgress(250, 1000);
    EXPECT_EQ(dialog->value() * 4, dialog->maximum());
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
    QApplication::sendEvent(dialog, &escape);
    EXPECT_EQ(VisibleProgressWindow(), dialog);
    dialog->close();  // the close box
    ui.SetProgress(1, 2);
    EXPECT_EQ(VisibleProgressWindow(), dialog);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);

    ui.EndProgress();
    EXPECT_EQ(VisibleProgressWindow(), nullptr);
}

}  // namespace
