#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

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
    int Descriptor() const { return fd_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

    // Syncs the file to disk, closes it, renames it over the target and syncs the folder. Returns 0 or
    // the system's error number; on failure the temporary file is removed and the target untouched.
    int Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// Replaces the whole content of the file at path through an AtomicFile. A new file gets the usual mode for
// new files, an existing one keeps its mode. Returns kNoError or the error code of the failure; on failure
// the old file is untouched.
int WriteFileAtomically(const QString& path, const QByteArray& content);

// Reads the whole file at path into content; returns kNoError or the error code of the failure (a folder
// gives kFileInUse, as the writer reports a folder in the way).
int ReadWholeFile(const QString& path, QByteArray& content);

}  // namespace files
