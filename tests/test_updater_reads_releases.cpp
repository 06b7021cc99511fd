// What the program's release writes, its own update component reads: the feed and the archive.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>

#include "logic/archive/zip_archive.h"
#include "logic/release/release_templates.h"
#include "logic/release/release_texts.h"
#include "logic/signature/signature_scheme.h"
#include "support/bundle_fixture.h"
#include "updater/appcast_feed.h"
#include "updater/archive_unpacker.h"

namespace {

using updater::AppcastItem;
using updater::FeedError;

// The feed filled from the release templates must read back field by field. The channel title,
// item title, both version strings, signature, file URL, length and notes URL all follow from the
// values given here.
TEST(AppcastFeed, ReadsTheFirstFeedOfTheReleaseWorkflow) {
    release::FeedValues values = release::FeedValuesFor("https://example.org/dl/", "My_App", "2.0.1");
    // The length is set as text; the reader must turn "12345" into a number.
    values.length = "12345";
    const QString feed = release::FillFirstFeed(release::FirstFeedTemplate(), values, "2.0.1", "MCwCFA==");

    const updater::Appcast appcast = updater::ReadAppcast(feed.toUtf8(), signature::Dsa());
    ASSERT_EQ(appcast.error, FeedError::kNone);
    EXPECT_EQ(appcast.channelTitle, "My_App Changelog");
    ASSERT_EQ(appcast.items.size(), 1);
    const AppcastItem& item = appcast.items.front();
    EXPECT_EQ(item.title, "My_App Version 2.0.1");
    EXPECT_EQ(item.versionString, "2.0.1");
    EXPECT_EQ(item.displayVersionString, "2.0.1");
    EXPECT_EQ(item.signature, "MCwCFA==");
    EXPECT_EQ(item.fileUrl, "https://example.org/dl/My_App_2.0.1.zip");
    EXPECT_EQ(item.length, 12345);
    EXPECT_EQ(item.releaseNotesUrl, "https://example.org/dl/DescriptionMy_App.html");
    EXPECT_EQ(item.pubDate, "Wed, 20 Jan 2009 22:20:11 +0000");
}

// A tool with mode 0705 and a framework holding links are zipped by the release writer and
// unpacked by the updater. Links must stay links to the same targets, and modes must come through
// unchanged.
TEST(UpdateUnpacking, KeepsLinksAndModesOfTheReleaseArchive) {
    QTemporaryDir work;
    fixture::BundleSpec spec;
    spec.name = "New.app";
    spec.executable = "#!/bin/sh\n";
    const QString bundle = fixture::MakeBundle(work.path(), spec);
    fixture::WriteFile(bundle + "Contents/MacOS/Tool", "#!/bin/sh\n", 0705);
    fixture::MakeFramework(bundle + "Contents/MacOS/", "Lib", "library");
    const QString zip = work.path() + "/New.zip";
    // bundle ends in a slash, so chopped(1) hands the writer the folder path itself.
    ASSERT_TRUE(
        release::WriteFolderArchive(std::filesystem::path(bundle.chopped(1).toStdString()), zip.toStdString())
            .ok);

    const QString into = work.path() + "/out";
    QDir().mkpath(into);
    const auto result = updater::UnpackZip(zip, into);
    ASSERT_TRUE(result.ok()) << result.entry.toStdString() << " " << result.detail.toStdString();
    const QString framework = into + "/New.app/Contents/MacOS/Lib.framework/";
    // symLinkTarget gives an absolute path, so it is compared with the absolute path of
    // Versions/A, not with the link's own text.
    EXPECT_EQ(QFileInfo(framework + "Versions/Current").symLinkTarget(),
              QFileInfo(framework + "Versions/A").filePath());
    EXPECT_TRUE(QFileInfo(framework + "Lib").isSymLink());
    // Reading through the link shows that its target arrived with the file's content.
    QFile unpacked(framework + "Lib");
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    EXPECT_EQ(unpacked.readAll(), "library");
    // The mode is compared whole, so a default such as 0755 or 0644 in place of 0705 fails.
    EXPECT_EQ(std::filesystem::status((into + "/New.app/Contents/MacOS/Tool").toStdString()).permissions(),
              std::filesystem::perms(0705));
}

}  // namespace
