#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace files {

// Error codes of file operations, as the program's file-error messages know them.
inline constexpr int kNoError = 0;
inline constexpr int kDestinationDoesNotExist = 100;
inline constexpr int kFileNotFound = 101;
inline constexpr int kAccessDenied = 102;
inline constexpr int kNotEnoughMemory = 103;
inline constexpr int kFileInUse = 104;
inline constexpr int kInvalidName = 105;
inline constexpr int kSystemAccessDenied = -5000;

// Maps a system error number to the codes above; an error without a code of its own keeps its
// number (moved past the table's range when it would collide with it).
int ErrorCodeFromErrno(int systemError);

// Every file the program replaces is written beside it under a temporary name, synced to disk and renamed
// over it, and the folder synced, so that a crash or a full disk never leaves a half-written file under
// the target's name. The temporary name is the program's own and short whatever the target's name:
// ".fsmtmp-", 16 hex digits that stand for the target's name, "-" and 6 random letters or digits.

// A temporary path beside target, not taken yet when it is made.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target);

// Removes the regular files beside target that an interrupted write of target left under a temporary
// name, and those whose names alsoStale accepts.
void RemoveStaleTemporaries(const std::filesystem::path& target,
                            const std::function<bool(const std::string& name)>& alsoStale = {});

// A file written under a temporary name beside its target, which it replaces on Commit.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // discards the file unless it was committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file, open for reading and writing, with the mode a new file gets (the umask
    // applies). Returns 0 or the system's error number.
    int Create(const std::filesystem::path& target);
    // Takes charge of a file that another writer made whole under temporary, a name beside target.
    void Adopt(const std::filesystem::path& temporary, const std::filesystem::path& target);
    int Descriptor() const { return fd_; }
    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

    // Syncs the file to disk and closes it. Returns 0 or the system's error number; on failure the
    // temporary file is removed.
    int Seal();
    // Seals the file, renames it over the target and syncs the folder. Returns 0 or the system's error
    // number; on failure the temporary file is removed and the target untouched.
    int Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// Files that belong together, such as an archive and the feeds that give its length and signature: each is
// made whole under a temporary name first, and Commit renames them into place in the order they came, only
// once all of them are whole. Until then every target keeps its earlier content; whatever is not committed
// is removed when the set goes.
class StagedFiles {
public:
    // Writes content under a temporary name beside path, as WriteFileAtomically would. Returns kNoError or
    // the error code of the failure; a file staged before for path is replaced.
    int Write(const QString& path, const QByteArray& content);
    // Stages a file already made whole under a temporary name beside path.
    void Adopt(const QString& temporary, const QString& path);
    // Renames every file into place. Returns kNoError, or the error code of the first rename that failed
    // and, in failedPath, its target; the files not in place by then are removed.
    int Commit(QString* failedPath = nullptr);
    // Removes every staged file; each target stays as it was.
    void Discard() { files_.clear(); }
    bool Holds(const QString& path) const;
    bool Empty() const { return files_.empty(); }

private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
};

// Replaces the whole content of the file at path through an AtomicFile. A new file gets the usual mode for
// new files, an existing one keeps its mode. Returns kNoError or the error code of the failure; on failure
// the old file is untouched.
int WriteFileAtomically(const QString& path, const QByteArray& content);

// Reads the whole file at path into content; returns kNoError or the error code of the failure (a folder
// gives kFileInUse, as the writer reports a folder in the way).
int ReadWholeFile(const QString& path, QByteArray& content);

}  // namespace files
