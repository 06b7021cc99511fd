// Checking a downloaded update and unpacking it without letting it write outside its folder.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "logic/signature/signature_scheme.h"
#include "support/small_disk.h"
#include "updater/archive_unpacker.h"
#include "updater/bundle_replacement.h"
#include "updater/signature_check.h"

namespace {

using updater::SignatureCheck;
using updater::UnpackError;
using updater::UnpackLimits;
using updater::UnpackZip;

// Fixture folder holding a signed text file and the PEM public key it verifies against.
const QString kVectors = QStringLiteral(TEST_SOURCE_DIR "/fixtures/sparkle-dsa/");
// The signature that makes signed-test-file.txt check as kValid with test-pubkey.pem, as the first
// case below shows.
const QString kGoodSignature =
    QStringLiteral("MCwCFCIHCIYYkfZavNzTitTW5tlRp/k5AhQ40poFytqcVhIYdCxQznaXeJPJDQ==");

// An empty path or an unreadable key file yields an empty array. The check then receives it and
// reports the missing key itself, instead of the test stopping here.
QByteArray KeyOf(const QString& path) { return signature::ReadKeyFile(path).value_or(QByteArray()); }

// Each refusal has its own reason. A blank signature gives kMissingSignature. An empty path or a
// missing key file gives kMissingPublicKey.
TEST(UpdateSignature, TellsEveryReasonToRefuse) {
    const QString file = kVectors + "signed-test-file.txt";
    const QString key = kVectors + "test-pubkey.pem";
    struct Case {
        QString signature;
        QString key;
        SignatureCheck expected;
    };
    // Text that isn't base64, a signature with one letter's case changed, or a readable file that
    // is no key all give kInvalid rather than a missing-something reason.
    const Case cases[] = {
        {kGoodSignature, key, SignatureCheck::kValid},
        {"  ", key, SignatureCheck::kMissingSignature},
        {kGoodSignature, "", SignatureCheck::kMissingPublicKey},
        {kGoodSignature, kVectors + "no-such-key.pem", SignatureCheck::kMissingPublicKey},
        {"not base64 !!", key, SignatureCheck::kInvalid},
        {QString(kGoodSignature).replace("CIYY", "CiYY"), key, SignatureCheck::kInvalid},
        {kGoodSignature, file, SignatureCheck::kInvalid},  // a file that is no key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(updater::CheckArchiveSignature(signature::Dsa(), file, c.signature, KeyOf(c.key)),
                  c.expected)
            << c.signature.toStdString() << " / " << c.key.toStdString();
    }
    // The right signature and the right key over other data, here the key file itself, must fail
    // too, so the signature is tied to the file's content.
    EXPECT_EQ(updater::CheckArchiveSignature(signature::Dsa(), key, kGoodSignature, KeyOf(key)),
              SignatureCheck::kInvalid)
        << "a signature of other data";
}

// One entry for CraftZip. data is a regular file's content or a link's target; directories ignore
// it.
struct Entry {
    QByteArray name;
    mode_t type = AE_IFREG;
    QByteArray data;  // the target of a link
};

// Writes a ZIP holding exactly these entries, names as given.
QString CraftZip(const QString& folder, const std::vector<Entry>& entries) {
    const QString path = folder + "/crafted.zip";
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    // EXPECT rather than ASSERT, as ASSERT can't be used in a function that returns a value; a
    // failure is recorded and the test goes on.
    EXPECT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        archive_entry_set_filetype(entry, e.type);
        // Directories get 0755 and everything else 0644, so modes never differ between cases.
        archive_entry_set_perm(entry, e.type == AE_IFDIR ? 0755 : 0644);
        if (e.type == AE_IFLNK) {
            archive_entry_set_symlink(entry, e.data.constData());
        } else if (e.type == AE_IFREG) {
            // Only regular files declare a size; a link carries its target on the entry and has no
            // data.
            archive_entry_set_size(entry, e.data.size());
        }
        EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << e.name.toStdString();
        // Data is written only for regular files, matching the size declared in their header.
        if (e.type == AE_IFREG)
            archive_write_data(writer, e.data.constData(), static_cast<size_t>(e.data.size()));
        archive_entry_free(entry);
    }
    // Closing writes the rest of the archive; without it the unpacker would read an incomplete
    // file.
    archive_write_close(writer);
    archive_write_free(writer);
    return path;
}

// Every case must give kUnsafeEntry naming the first bad entry, and leave no file above the
// destination.
TEST(UpdateUnpacking, RefusesEntriesThatLeaveTheDestination) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        QByteArray faulty;
    };
    // In "write through a link", l points to d, which is inside, yet l/f is refused because its
    // path passes through a link. In the last case, x/d points to .., which is still inside. y's
    // target x/d/../.. looks inside as plain text, but followed through the link it climbs two
    // levels out.
    const Case cases[] = {
        {"dot-dot", {{"A.app/", AE_IFDIR, {}}, {"A.app/../../x", AE_IFREG, "x"}}, "A.app/../../x"},
        {"leading dot-dot", {{"../x", AE_IFREG, "x"}}, "../x"},
        {"absolute", {{"/tmp/feedsmith-absolute-entry", AE_IFREG, "x"}}, "/tmp/feedsmith-absolute-entry"},
        {"absolute link", {{"A.app/l", AE_IFLNK, "/etc"}}, "A.app/l"},
        {"link upwards", {{"A.app/", AE_IFDIR, {}}, {"A.app/l", AE_IFLNK, "../../etc"}}, "A.app/l"},
        {"write through a link",
         {{"A.app/", AE_IFDIR, {}},
          {"A.app/d", AE_IFDIR, {}},
          {"A.app/l", AE_IFLNK, "d"},
          {"A.app/l/f", AE_IFREG, "x"}},
         "A.app/l/f"},
        {"links leading out together",
         {{"x/", AE_IFDIR, {}}, {"x/d", AE_IFLNK, ".."}, {"y", AE_IFLNK, "x/d/../.."}},
         "y"},
    };
    for (const Case& c : cases) {
        QTemporaryDir work;
        // The destination sits two levels down, so an entry escaping by one or two .. steps lands
        // at deep/x or x inside the temporary folder, where the checks below can see it. For
        // example, A.app/../../x from deep/out is deep/x.
        const QString into = work.path() + "/deep/out";
        QDir().mkpath(into);
        const auto result = UnpackZip(CraftZip(work.path(), c.entries), into);
        EXPECT_EQ(result.error, UnpackError::kUnsafeEntry) << c.what;
        EXPECT_EQ(result.entry, QString::fromUtf8(c.faulty)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(work.path() + "/deep/x")) << c.what;
        EXPECT_FALSE(QFileInfo::exists(work.path() + "/x")) << c.what;
    }
    // The absolute entry would land outside every temporary folder, so its absence is checked once
    // after all cases.
    EXPECT_FALSE(QFileInfo::exists("/tmp/feedsmith-absolute-entry"));
}

// Hidden and system entries are listed too, so any leftover, even a dotfile, shows up.
QStringList Contents(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

UnpackLimits Limits(qint64 maxEntries, qint64 maxBytes) {
    UnpackLimits limits;
    limits.maxEntries = maxEntries;
    limits.maxBytes = maxBytes;
    return limits;
}

// Going past a limit stops the unpacking and takes back what was unpacked; reaching it is allowed.
TEST(UpdateUnpacking, StopsAtItsLimitsAndLeavesNothing) {
    // Five entries with 1200 bytes of file data (600 + 600 + 0). Directories and the empty file
    // count as entries but add no bytes.
    const std::vector<Entry> entries = {{"A.app/", AE_IFDIR, {}},
                                        {"A.app/Contents/", AE_IFDIR, {}},
                                        {"A.app/Contents/one", AE_IFREG, QByteArray(600, 'a')},
                                        {"A.app/Contents/two", AE_IFREG, QByteArray(600, 'b')},
                                        {"A.app/Contents/three", AE_IFREG, {}}};
    struct Case {
        const char* what;
        UnpackLimits limits;
        UnpackError expected;
        QString entry;
    };
    // With 4 entries allowed, the fifth, three, is refused. With 1199 bytes, two raises the total
    // from 600 to 1200, one byte over. Exactly 5 entries and 1200 bytes pass, so reaching a limit
    // is allowed.
    const Case cases[] = {
        {"one entry too many", Limits(4, 10000), UnpackError::kTooManyEntries, "A.app/Contents/three"},
        {"one byte too many", Limits(5, 1199), UnpackError::kTooLarge, "A.app/Contents/two"},
        {"both limits reached", Limits(5, 1200), UnpackError::kNone, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir work;
        const QString into = work.path() + "/out";
        QDir().mkpath(into);
        const auto result = UnpackZip(CraftZip(work.path(), entries), into, c.limits);
        EXPECT_EQ(result.error, c.expected);
        EXPECT_EQ(result.entry, c.entry);
        // After a refusal the destination must be empty again, not merely missing the refused
        // entry.
        EXPECT_EQ(Contents(into), result.ok() ? QStringList{"A.app"} : QStringList{});
        if (result.ok()) {
            // two's full 600 bytes show the byte limit did not cut the last file short.
            EXPECT_EQ(QFileInfo(into + "/A.app/Contents/two").size(), 600);
        }
    }
}

// The limits follow the download, and never reach into the last of the free space.
TEST(UpdateUnpacking, TheExpandedSizeFollowsTheDownloadAndTheFreeSpace) {
    const qint64 mb = 1024 * 1024;
    struct Case {
        qint64 archive;
        qint64 free;
        qint64 maxBytes;
        bool boundByFreeSpace;
    };
    // With 10 MiB and free space -1 or plenty, the limit is the archive size times kExpansion. A
    // 1000-byte archive is raised to kMinExpandedBytes. With kSpareBytes plus 100 MiB free, only
    // the 100 MiB above the spare is allowed. With less than the spare free, the limit is 0.
    const Case cases[] = {
        {10 * mb, -1, 10 * mb * updater::kExpansion, false},
        {10 * mb, 100000 * mb, 10 * mb * updater::kExpansion, false},
        {1000, 100000 * mb, updater::kMinExpandedBytes, false},
        {10 * mb, updater::kSpareBytes + 100 * mb, 100 * mb, true},
        {10 * mb, updater::kSpareBytes / 2, 0, true},
    };
    // maxEntries stays kMaxEntries whatever the sizes.
    for (const Case& c : cases) {
        const UnpackLimits limits = updater::LimitsFor(c.archive, c.free);
        EXPECT_EQ(limits.maxBytes, c.maxBytes) << c.archive << " / " << c.free;
        EXPECT_EQ(limits.boundByFreeSpace, c.boundByFreeSpace) << c.archive << " / " << c.free;
        EXPECT_EQ(limits.maxEntries, updater::kMaxEntries);
    }
}

// The one who unpacks hears how far it is, and may stop it.
TEST(UpdateUnpacking, TellsItsProgressAndStopsWhenAsked) {
    QTemporaryDir work;
    std::vector<Entry> entries = {{"A.app/", AE_IFDIR, {}}};
    // A directory and six files of 5 bytes each: seven entries and 30 bytes in all.
    for (int i = 0; i < 6; ++i) entries.push_back({"A.app/f" + QByteArray::number(i), AE_IFREG, "12345"});
    const QString archive = CraftZip(work.path(), entries);
    std::vector<std::pair<qint64, qint64>> told;
    const auto tell = [&told](qint64 count, qint64 bytes) {
        told.emplace_back(count, bytes);
        return true;
    };
    QDir().mkpath(work.path() + "/all");
    ASSERT_TRUE(UnpackZip(archive, work.path() + "/all", Limits(10, 1000), tell).ok());
    ASSERT_FALSE(told.empty());
    // The last report counts every entry and byte: 7 and 30.
    EXPECT_EQ(told.back(), std::make_pair(qint64{7}, qint64{30}));

    QDir().mkpath(work.path() + "/stopped");
    // A.app/, f0, f1 and f2 make four entries, so the callback first answers false at f2. The
    // result names that entry, and everything unpacked is taken back.
    const auto stopAtFour = [](qint64 count, qint64) { return count < 4; };
    const auto stopped = UnpackZip(archive, work.path() + "/stopped", Limits(10, 1000), stopAtFour);
    EXPECT_EQ(stopped.error, UnpackError::kStopped);
    EXPECT_EQ(stopped.entry, "A.app/f2");
    EXPECT_TRUE(Contents(work.path() + "/stopped").isEmpty());
}

// A full disk, on a small file system of the test's own.
TEST(UpdateUnpacking, AFullDiskIsToldAsSuchAndLeavesNothing) {
    // When SmallDisk gives no folder, RunOnSmallDisk(256) is called and this run returns at once,
    // so the checks below run only on the small disk.
    const QString smallDisk = support::SmallDisk();
    if (smallDisk.isEmpty()) return support::RunOnSmallDisk(256);
    QTemporaryDir work;
    const QString archive = CraftZip(
        work.path(), {{"A.app/", AE_IFDIR, {}}, {"A.app/big", AE_IFREG, QByteArray(1024 * 1024, 'x')}});
    const QString into = smallDisk + "/out";
    ASSERT_TRUE(QDir().mkpath(into));
    // The byte limit of 1 GiB is far above the 1 MiB file, so only the disk filling up can stop
    // it, and the error must say kNoSpace.
    const auto full = UnpackZip(archive, into, Limits(10, 1 << 30));
    EXPECT_EQ(full.error, UnpackError::kNoSpace) << full.detail.toStdString();
    EXPECT_EQ(full.entry, "A.app/big");
    EXPECT_TRUE(Contents(into).isEmpty());

    // Measured, the free space is the limit before the disk is full.
    const UnpackLimits measured = updater::LimitsForArchive(archive, into);
    EXPECT_TRUE(measured.boundByFreeSpace);
    EXPECT_GT(measured.freeBytes, 0);
    EXPECT_LT(measured.freeBytes, 256 * 1024 + 1);
    // With no limits passed, the same archive now gives kTooLarge, not kNoSpace. The free space,
    // at most 256 KiB, is below the 1 MiB file, and again nothing is left.
    EXPECT_EQ(UnpackZip(archive, into).error, UnpackError::kTooLarge);
    EXPECT_TRUE(Contents(into).isEmpty());
}

// A file that begins like a ZIP but holds nothing valid after it, and a file that doesn't exist,
// both give kUnreadable.
TEST(UpdateUnpacking, RefusesWhatIsNoZipArchive) {
    QTemporaryDir work;
    QFile file(work.path() + "/truncated.zip");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 not really");
    file.close();
    QDir().mkpath(work.path() + "/out");
    EXPECT_EQ(UnpackZip(file.fileName(), work.path() + "/out").error, UnpackError::kUnreadable);
    EXPECT_EQ(UnpackZip(work.path() + "/missing.zip", work.path() + "/out").error, UnpackError::kUnreadable);
}

// The bundle is swapped whole or not at all.
TEST(BundleReplacement, SwapsTheBundleOrPutsTheOldOneBack) {
    QTemporaryDir root;
    const QString folder = root.path() + "/Applications";
    const QString bundle = folder + "/App.app";
    QDir().mkpath(bundle + "/Contents");
    QFile old(bundle + "/Contents/old");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    // An incoming bundle that doesn't exist fails the swap.
    EXPECT_FALSE(updater::ReplaceBundle(bundle, root.path() + "/missing/App.app").ok);
    // Moving the bundle's own folder into its place fails after the old bundle was moved aside.
    const auto failed = updater::ReplaceBundle(bundle, folder);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    // After the failed move the old bundle is back at its path with its content. The folder holds
    // only App.app, so no moved-aside copy stays behind.
    EXPECT_TRUE(QFileInfo::exists(bundle + "/Contents/old"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"App.app"});

    QTemporaryDir work;
    // The successful swap runs in a fresh folder, so the final listing can be compared exactly.
    ASSERT_TRUE(QDir().rename(bundle, work.path() + "/App.app"));

    const QString moved = work.path() + "/App.app";
    const QString incoming = work.path() + "/unpacked/App.app";
    QDir().mkpath(incoming + "/Contents/new");
    const auto done = updater::ReplaceBundle(moved, incoming);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(moved + "/Contents/new"));
    EXPECT_FALSE(QFileInfo::exists(moved + "/Contents/old"));
    // The incoming bundle was moved into place and the old one removed, leaving App.app and the
    // now empty unpacked folder.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"App.app", "unpacked"}))
        << "the old bundle is gone once the new one is in place";
}

// Add returns true even for a version already stored, but the file keeps each version once, one
// per line in the order added. The missing parent folder is created on the way. Contains matches
// whole versions, so 2.0.1 isn't found though 2.0 is.
TEST(SkippedVersions, RemembersEachVersionOnce) {
    QTemporaryDir work;
    updater::SkippedVersions skipped(work.path() + "/Quillmarch/Skipped.txt");
    EXPECT_FALSE(skipped.Contains("2.0"));
    EXPECT_TRUE(skipped.Add("2.0"));
    EXPECT_TRUE(skipped.Add("2.0"));
    EXPECT_TRUE(skipped.Add("2.1b1"));
    EXPECT_TRUE(skipped.Contains("2.0"));
    EXPECT_FALSE(skipped.Contains("2.0.1"));
    QFile file(work.path() + "/Quillmarch/Skipped.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "2.0\n2.1b1\n");
}

}  // namespace
