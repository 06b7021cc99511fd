/*
 * Checks the two copy helpers on a fake framework tree built in a temporary folder, with Tools/ as
 * the source side and Target/ as the destination. CopyFolderInto must reproduce the tree with
 * links kept as links and every mode kept, and CopyFileNoReplace must copy one file along with its
 * mode. Both return 0 on success and nonzero otherwise. Neither may replace an existing item,
 * write through a link, or leave anything behind when it fails. Entries lists hidden and system
 * entries as well, so leftovers and dangling links are seen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/bundle_fixture.h"
#include "util/file_copy.h"

namespace {

class FileCopy : public ::testing::Test {
protected:
    void SetUp() override {
        root = folder.path() + "/";
        sparkle = fixture::MakeSparkleCocoa(root + "Tools/");
        macOS = root + "Target/";
        ASSERT_TRUE(QDir().mkpath(macOS));
    }

    QStringList Entries(const QString& path) const {
        // System is included so that broken links are listed.
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QString root;
    fixture::SparkleFolder sparkle;
    QString macOS;
};

TEST_F(FileCopy, FolderCopyKeepsLinksAsLinksAndEveryMode) {
    // The folder is made read-only, and its 555 mode must still arrive in the copy along with its
    // contents.
    ASSERT_EQ(::chmod(QFile::encodeName(sparkle.framework + "Versions/A/Resources").constData(), 0555), 0);
    EXPECT_EQ(files::CopyFolderInto(sparkle.framework, macOS), 0);
    const QStringList copied = fixture::DescribeTree(macOS + "Sparkle.framework");
    // Both trees must match entry for entry, types, link targets and modes included.
    EXPECT_EQ(copied, fixture::DescribeTree(sparkle.framework));
    EXPECT_TRUE(copied.contains("Versions/Current link -> A"));
    EXPECT_TRUE(copied.contains("Sparkle link -> Versions/Current/Sparkle"));
    EXPECT_TRUE(copied.contains("Versions/A/Resources folder 555"));
    EXPECT_EQ(Entries(macOS), QStringList{"Sparkle.framework"});  // no staging folder left
    // The links resolve inside the copy.
    EXPECT_EQ(fixture::ReadFile(macOS + "Sparkle.framework/Sparkle"), "not really a library\n");
}

TEST_F(FileCopy, FolderCopyNeverReplacesAnExistingItem) {
    const QString target = macOS + "Sparkle.framework";
    ASSERT_EQ(::symlink("/nowhere", QFile::encodeName(target).constData()), 0);  // dangling
    EXPECT_NE(files::CopyFolderInto(sparkle.framework, macOS), 0);
    EXPECT_EQ(QFile::symLinkTarget(target), "/nowhere");
    ASSERT_EQ(::unlink(QFile::encodeName(target).constData()), 0);

    ASSERT_TRUE(QDir().mkpath(target));  // an empty folder, which a plain rename would replace
    EXPECT_NE(files::CopyFolderInto(sparkle.framework, macOS), 0);
    // The empty folder stays empty and no second item appears beside it.
    EXPECT_TRUE(Entries(target).isEmpty());
    EXPECT_EQ(Entries(macOS), QStringList{"Sparkle.framework"});
}

TEST_F(FileCopy, FolderCopyFailsWithoutLeavingAPartialCopy) {
    // Both a destination that does not exist and a source that does not exist make the copy fail.
    EXPECT_NE(files::CopyFolderInto(sparkle.framework, root + "Missing/"), 0);
    EXPECT_NE(files::CopyFolderInto(root + "Tools/Nothing.framework/", macOS), 0);

    // An item that cannot be copied, met after a part of the tree has been copied.
    const QString pipe = sparkle.framework + "Versions/A/zz pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    files::CopyFailure failure;
    EXPECT_NE(files::CopyFolderInto(sparkle.framework, macOS, &failure), 0);
    // Nothing of the partly made copy may remain in the destination.
    EXPECT_TRUE(Entries(macOS).isEmpty()) << Entries(macOS).join(", ").toStdString();
    // The failure names the item and why, so that the user can be told.
    EXPECT_EQ(failure.item, pipe);
    EXPECT_EQ(failure.systemError, ENOTSUP);
}

TEST_F(FileCopy, FileCopyKeepsTheModeAndNeverReplaces) {
    const QString script = sparkle.folder + "generate_keys.rb";
    EXPECT_EQ(files::CopyFileNoReplace(script, macOS + "copy.rb"), 0);
    EXPECT_EQ(fixture::ReadFile(macOS + "copy.rb"), fixture::ReadFile(script));
    // The permissions, execute bits included, must match the source script's.
    EXPECT_EQ(QFileInfo(macOS + "copy.rb").permissions(), QFileInfo(script).permissions());

    fixture::WriteFile(macOS + "mine.rb", "mine");
    EXPECT_NE(files::CopyFileNoReplace(script, macOS + "mine.rb"), 0);
    EXPECT_EQ(fixture::ReadFile(macOS + "mine.rb"), "mine");

    // A dangling link is not written through.
    ASSERT_EQ(::symlink(QFile::encodeName(root + "elsewhere.rb").constData(),
                        QFile::encodeName(macOS + "link.rb").constData()),
              0);
    EXPECT_NE(files::CopyFileNoReplace(script, macOS + "link.rb"), 0);
    // The link's target must not have been created.
    EXPECT_FALSE(QFile::exists(root + "elsewhere.rb"));

    EXPECT_NE(files::CopyFileNoReplace(sparkle.folder + "absent.pem", macOS + "absent.pem"), 0);
    // A folder given as the source is refused by the file copy.
    EXPECT_NE(files::CopyFileNoReplace(sparkle.framework, macOS + "folder"), 0);
    EXPECT_FALSE(QFile::exists(macOS + "absent.pem"));
    EXPECT_FALSE(QFile::exists(macOS + "folder"));
}

}  // namespace
