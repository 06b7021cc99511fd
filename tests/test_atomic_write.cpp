/*
 * Tests a layer that replaces files atomically. A temporary is made beside the target under a name
 * derived from the target, written, then put in the target's place; when a write fails or is given
 * up, the temporary is removed. Single writes go through WriteFileAtomically and stepwise ones
 * through AtomicFile (Create, write to Descriptor, Commit). StagedFiles puts several files in
 * place together on Commit, and RemoveStaleTemporaries clears temporaries left behind. Each test
 * works in its own temporary folder and checks the folder's full listing, so any leftover
 * temporary fails it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "util/files.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, since the stream's iterators then meet at
// once.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& content) {
    // The stream is a temporary, so the text is flushed and the file closed before the statement
    // ends; an existing file is truncated first.
    std::ofstream(path, std::ios::binary) << content;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    // Only direct entries, folders included, by file name; the set makes comparisons independent
    // of listing order.
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
}

mode_t Mode(const fs::path& path) {
    struct stat info {};
    // The result of stat is not checked: a missing path leaves info zeroed and the mode reads as
    // 0.
    stat(path.c_str(), &info);
    // Keeps the permission, set-id and sticky bits and drops the file type bits.
    return info.st_mode & 07777;
}

class AtomicWrite : public ::testing::Test {
protected:
    // Deleted with its contents when the fixture is destroyed; declared before folder so it exists
    // when folder is initialised from its path.
    QTemporaryDir work;
    const fs::path folder{work.path().toStdString()};
};

TEST_F(AtomicWrite, TemporaryNamesAreShortOfTheProgramsOwnAndTellTheirTargetApart) {
    // ".fsmtmp-" plus 16 hexadecimal digits, a dash and 6 letters or digits makes 31 characters
    // whatever the target's length, so a 250-byte target name never lengthens the temporary's.
    const std::regex shape(R"(\.fsmtmp-[0-9a-f]{16}-[0-9A-Za-z]{6})");
    const fs::path longTarget = folder / std::string(250, 'n');
    const fs::path shortTarget = folder / "a";
    const fs::path first = files::TemporaryPathBeside(longTarget);
    const fs::path second = files::TemporaryPathBeside(longTarget);

    for (const fs::path& temporary : {first, second, files::TemporaryPathBeside(shortTarget)}) {
        EXPECT_EQ(temporary.parent_path(), folder);
        EXPECT_TRUE(std::regex_match(temporary.filename().string(), shape)) << temporary;
    }
    EXPECT_NE(first, second);
    const auto targetPart = [](const fs::path& temporary) {
        // The first 25 characters run through the dash after the 16 hexadecimal digits, the part
        // tied to the target; the 6 characters after it differ from call to call.
        return temporary.filename().string().substr(0, 25);
    };
    EXPECT_EQ(targetPart(first), targetPart(second));
    EXPECT_NE(targetPart(first), targetPart(files::TemporaryPathBeside(shortTarget)));
    // Names of 250 and 249 bytes share their first 249 bytes, so the part must depend on the whole
    // name, not on a prefix of it.
    EXPECT_NE(targetPart(first), targetPart(files::TemporaryPathBeside(folder / std::string(249, 'n'))));
}

TEST_F(AtomicWrite, ReplacesTheWholeFileKeepingItsModeAndLeavesNothingBeside) {
    const fs::path existing = folder / "Info.plist";
    Write(existing, "an older and much longer content than the new one");
    chmod(existing.c_str(), 0640);
    // The new text is shorter than the old; reading back exactly "new" shows the file was
    // replaced, not overwritten in place.
    EXPECT_EQ(files::WriteFileAtomically(QString::fromStdString(existing.string()), "new"), files::kNoError);
    EXPECT_EQ(Read(existing), "new");
    EXPECT_EQ(Mode(existing), 0640u);

    // The temporary name fits beside a name at the file system's limit of 255 bytes.
    const mode_t mask = umask(027);
    const fs::path longName = folder / std::string(250, 'L');
    const int code = files::WriteFileAtomically(QString::fromStdString(longName.string()), "long");
    // The old mask is restored at once so the rest of the process creates files as before.
    umask(mask);
    EXPECT_EQ(code, files::kNoError);
    EXPECT_EQ(Read(longName), "long");
    EXPECT_EQ(Mode(longName), 0640u);  // a new file gets the mode the umask leaves

    EXPECT_EQ(Names(folder), (std::set<std::string>{"Info.plist", std::string(250, 'L')}));
}

TEST_F(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path target = folder / "settings.txt";
    Write(target, "old settings");
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered; the saved pair restores both values afterwards.
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
    // 8192 bytes against a 4096-byte limit make the write fail part way through.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int code =
        files::WriteFileAtomically(QString::fromStdString(target.string()), QByteArray(8192, 'x'));
    // Limit and signal are put back before any expectation is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    // The code returned must be EFBIG as mapped by ErrorCodeFromErrno, so the failed write's own
    // errno reaches the caller.
    EXPECT_EQ(code, files::ErrorCodeFromErrno(EFBIG));
    EXPECT_EQ(Read(target), "old settings");
    EXPECT_EQ(Names(folder), std::set<std::string>{"settings.txt"});
}

TEST_F(AtomicWrite, AFileWrittenInStepsReplacesItsTargetOnlyOnCommit) {
    const fs::path target = folder / "Release.zip";
    Write(target, "the published archive");
    {
        files::AtomicFile file;
        ASSERT_EQ(file.Create(target), 0);
        // Create returns 0 on success; pwrite at offset 0 leaves the descriptor's position
        // untouched.
        ASSERT_EQ(pwrite(file.Descriptor(), "abandoned", 9, 0), 9);
        EXPECT_TRUE(fs::exists(file.TemporaryPath()));
    }  // not committed: discarded
    EXPECT_EQ(Read(target), "the published archive");
    EXPECT_EQ(Names(folder), std::set<std::string>{"Release.zip"});

    files::AtomicFile file;
    ASSERT_EQ(file.Create(target), 0);
    ASSERT_EQ(write(file.Descriptor(), "first ", 6), 6);
    ASSERT_EQ(pwrite(file.Descriptor(), "FIRST", 5, 0), 5);  // parts are written again, as a header is
    // pwrite did not move the position, so this write lands at offset 6: "first " became "FIRST "
    // and the file reads "FIRST second".
    ASSERT_EQ(write(file.Descriptor(), "second", 6), 6);
    EXPECT_EQ(Read(target), "the published archive");
    EXPECT_EQ(file.Commit(), 0);
    EXPECT_EQ(Read(target), "FIRST second");
    EXPECT_EQ(Names(folder), std::set<std::string>{"Release.zip"});

    // A folder in the target's place cannot be replaced: the temporary goes, the folder stays.
    const fs::path taken = folder / "Taken.zip";
    fs::create_directories(taken / "keep");
    files::AtomicFile blocked;
    ASSERT_EQ(blocked.Create(taken), 0);
    // Renaming a file over a folder fails, so Commit reports nonzero and, as the listing shows,
    // removes its temporary.
    EXPECT_NE(blocked.Commit(), 0);
    EXPECT_TRUE(fs::is_directory(taken / "keep"));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Release.zip", "Taken.zip"}));
}

TEST_F(AtomicWrite, StaleTemporariesOfTheTargetGoAndNothingElse) {
    const fs::path target = folder / "App.zip";
    const fs::path ours = files::TemporaryPathBeside(target);
    const fs::path another = files::TemporaryPathBeside(folder / "Other.zip");
    // The same name with one more character must not count as a temporary of this target.
    const std::string longer = ours.filename().string() + "7";
    Write(ours, "left by a crash");
    Write(another, "another target's");
    Write(folder / longer, "not a name of ours");
    Write(folder / "App.zip.old-style", "named by the caller's own rule");
    Write(target, "the target");
    // A second call gives a new random tail, so this folder has a temporary's shape under a name
    // different from ours.
    const fs::path folderNamedLikeOurs = files::TemporaryPathBeside(target);
    fs::create_directory(folderNamedLikeOurs);

    files::RemoveStaleTemporaries(target,
                                  [](const std::string& name) { return name == "App.zip.old-style"; });

    // Only ours and the old-style file go; the folder shaped like a temporary stays.
    EXPECT_EQ(Names(folder), (std::set<std::string>{another.filename().string(), longer, "App.zip",
                                                    folderNamedLikeOurs.filename().string()}));
}

}  // namespace

// Files staged together take their places only on Commit, all of them; a set given up, or one member that
// cannot be written, leaves every target as it was and nothing beside.
TEST_F(AtomicWrite, StagedFilesTakeTheirPlacesTogetherOrNotAtAll) {
    const auto path = [&](const char* name) { return QString::fromStdString((folder / name).string()); };
    Write(folder / "archive.zip", "old archive");
    Write(folder / "feed.xml", "old feed");
    // A name TemporaryPathBeside gives, written below and handed over with Adopt as the archive's
    // new content.
    const fs::path made = files::TemporaryPathBeside(folder / "archive.zip");
    {
        Write(made, "new archive");
        files::StagedFiles staged;
        // From here the set owns made: given up, it deletes made along with the staged feed, as
        // the listing after the block shows.
        staged.Adopt(QString::fromStdString(made.string()), path("archive.zip"));
        ASSERT_EQ(staged.Write(path("feed.xml"), "new feed"), files::kNoError);
        EXPECT_TRUE(staged.Holds(path("archive.zip")));
        EXPECT_EQ(Read(folder / "archive.zip"), "old archive");
        EXPECT_EQ(Read(folder / "feed.xml"), "old feed");
        // A member in the way of nothing but a folder cannot be staged; the others stay staged.
        fs::create_directory(folder / "notes.html");
        // Refused for a folder at the target; feed and archive stay staged and are still discarded
        // when the block ends.
        EXPECT_EQ(staged.Write(path("notes.html"), "page"), files::kFileInUse);
    }  // given up
    EXPECT_EQ(Read(folder / "archive.zip"), "old archive");
    EXPECT_EQ(Read(folder / "feed.xml"), "old feed");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"archive.zip", "feed.xml", "notes.html"}));

    // The abandoned set deleted made, so it is written again before a new set adopts it.
    Write(made, "new archive");
    files::StagedFiles staged;
    staged.Adopt(QString::fromStdString(made.string()), path("archive.zip"));
    ASSERT_EQ(staged.Write(path("feed.xml"), "first try"), files::kNoError);
    ASSERT_EQ(staged.Write(path("feed.xml"), "new feed"), files::kNoError);  // the later text wins
    EXPECT_EQ(staged.Commit(), files::kNoError);
    // Committing empties the set, so its destruction afterwards removes nothing.
    EXPECT_TRUE(staged.Empty());
    EXPECT_EQ(Read(folder / "archive.zip"), "new archive");
    EXPECT_EQ(Read(folder / "feed.xml"), "new feed");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"archive.zip", "feed.xml", "notes.html"}));
}
