/*
 * Writes files so that a crash or a failed write never leaves a half-written target, and maps
 * system errors to the program's file-error codes. AtomicFile owns one temporary file beside its
 * target: Create or Adopt it, Seal it, then Commit renames it over the target, while Discard, also
 * run by the destructor, removes what is left. WriteSealed does the shared part up to Seal;
 * WriteFileAtomically commits at once, and StagedFiles holds several until one Commit.
 */
#include "util/files.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace files {

int ErrorCodeFromErrno(int systemError) {
    switch (systemError) {
        case 0: return kNoError;
        case ENOENT: return kDestinationDoesNotExist;
        case ENOTDIR: return kDestinationDoesNotExist;
        case EACCES:
        case EPERM:
        case EROFS: return kAccessDenied;
        case ENOMEM: return kNotEnoughMemory;
        case EBUSY:
        case ETXTBSY: return kFileInUse;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return kInvalidName;
        default: break;
    }
    // A number from 100 to 105 would read as a table code, so it moves by 1000: 102 becomes 1102,
    // and others pass unchanged.
    if (systemError >= kDestinationDoesNotExist && systemError <= kInvalidName) return systemError + 1000;
    return systemError;
}

namespace {

constexpr char kTemporaryStart[] = ".fsmtmp-";
constexpr std::size_t kRandomLength = 6;
constexpr char kRandomCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The start of target's temporary names, up to the random part.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    // Only the file name is hashed, so the prefix is ".fsmtmp-", 16 hex digits and "-", 25
    // characters for any target name, and the whole temporary name is 31.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : target.filename().string()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return kTemporaryStart + std::string(hex) + "-";
}

bool IsRandomPart(const std::string& name, std::size_t from) {
    // Exactly six letters or digits must follow the prefix, so a name with a shorter or longer
    // tail is never taken for a temporary.
    return name.size() == from + kRandomLength &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// After the rename, so that the new name survives a crash as the content does.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The target has its new content from here on: a failure now cannot give the old one back, so it is
    // not reported as a failure of the write.
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const QByteArray& content) {
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
    // One generator per thread, seeded once; a name may still be taken by the time it is used,
    // which Create's O_EXCL open and retry handle.
    static thread_local std::mt19937_64 random(std::random_device{}());
    std::string name = TemporaryPrefix(target);
    for (std::size_t i = 0; i < kRandomLength; ++i) {
        name += kRandomCharacters[random() % (sizeof kRandomCharacters - 1)];
    }
    return target.parent_path() / name;
}

void RemoveStaleTemporaries(const std::filesystem::path& target,
                            const std::function<bool(const std::string& name)>& alsoStale) {
    const std::filesystem::path folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    DIR* items = ::opendir(folder.c_str());
    if (items == nullptr) return;
    // Names are gathered first and removed only after closedir, so the folder is not changed while
    // it is read.
    std::vector<std::string> stale;
    while (const dirent* item = ::readdir(items)) {
        const std::string name = item->d_name;
        if ((name.rfind(prefix, 0) == 0 && IsRandomPart(name, prefix.size())) ||
            (alsoStale && alsoStale(name))) {
            stale.push_back(name);
        }
    }
    ::closedir(items);
    for (const std::string& name : stale) {
        struct stat info {};
        const std::filesystem::path path = folder / name;
        // Only regular files are removed; a folder or link with a matching name stays.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
    }
}

AtomicFile::~AtomicFile() { Discard(); }

int AtomicFile::Create(const std::filesystem::path& target) {
    // A temporary file left from an earlier Create on this object is removed first.
    Discard();
    target_ = target;
    // Only a name collision (EEXIST) tries a new name, at most 100 times; any other error ends the
    // loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryPathBeside(target);
        // 0666 lets the umask decide the mode, as for any new file.
        fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return 0;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    temporary_.clear();
    return error;
}

void AtomicFile::Adopt(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    Discard();
    temporary_ = temporary;
    // fd_ stays -1 after Discard, so Seal treats an adopted file as already closed.
    target_ = target;
}

int AtomicFile::Seal() {
    // No descriptor but a temporary name means adopted or already sealed, so there is nothing to
    // do; neither means nothing was created, hence EBADF.
    if (fd_ < 0) return temporary_.empty() ? EBADF : 0;
    // fsync comes before the rename, so the content is on disk before the target's name points at
    // it.
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error != 0) Discard();
    return error;
}

int AtomicFile::Commit() {
    int error = Seal();
    if (error == 0 && temporary_.empty()) error = EBADF;
    if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) {
        Discard();
        return error;
    }
    // Cleared so that a later Discard or the destructor does not unlink that name, which no longer
    // holds this file.
    temporary_.clear();
    SyncFolder(FolderOf(target_));
    return 0;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

namespace {

// Writes content whole and sealed into a new temporary file for path; the target keeps its content.
int WriteSealed(AtomicFile& file, const QString& path, const QByteArray& content) {
    const std::string target = QFile::encodeName(path).toStdString();
    if (target.empty() || target.back() == '/') return kInvalidName;

    struct stat existing {};
    // stat follows a link, so the mode kept is that of the file a link points to, while the rename
    // replaces the link itself.
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return kFileInUse;

    if (const int error = file.Create(target); error != 0) return ErrorCodeFromErrno(error);
    if (!WriteAll(file.Descriptor(), content) ||
        (exists && ::fchmod(file.Descriptor(), existing.st_mode & 07777) != 0)) {
        // Saved before Discard, whose close and unlink may change errno.
        const int error = errno;
        file.Discard();
        return ErrorCodeFromErrno(error);
    }
    return ErrorCodeFromErrno(file.Seal());
}

}  // namespace

int WriteFileAtomically(const QString& path, const QByteArray& content) {
    AtomicFile file;
    if (const int code = WriteSealed(file, path, content); code != kNoError) return code;
    return ErrorCodeFromErrno(file.Commit());
}

int StagedFiles::Write(const QString& path, const QByteArray& content) {
    auto file = std::make_unique<AtomicFile>();
    if (const int code = WriteSealed(*file, path, content); code != kNoError) return code;
    // Targets compare as paths, not as files; dropping the earlier entry runs its destructor,
    // which unlinks its temporary.
    std::erase_if(files_, [&](const auto& staged) { return staged->Target() == file->Target(); });
    // Staging a target again moves it to the end: staging A, B, then A again commits B before A.
    files_.push_back(std::move(file));
    return kNoError;
}

void StagedFiles::Adopt(const QString& temporary, const QString& path) {
    auto file = std::make_unique<AtomicFile>();
    file->Adopt(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString());
    std::erase_if(files_, [&](const auto& staged) { return staged->Target() == file->Target(); });
    files_.push_back(std::move(file));
}

int StagedFiles::Commit(QString* failedPath) {
    for (const auto& file : files_) {
        // At the first failure the files renamed before it stay in place; that file's Commit
        // already removed its temporary, and clear destroys the rest, whose destructors remove
        // theirs. With A, B and C where B fails, A keeps its new content.
        if (const int error = file->Commit(); error != 0) {
            if (failedPath) *failedPath = QFile::decodeName(QByteArray::fromStdString(file->Target()));
            files_.clear();
            return ErrorCodeFromErrno(error);
        }
    }
    files_.clear();
    return kNoError;
}

bool StagedFiles::Holds(const QString& path) const {
    const std::filesystem::path target = QFile::encodeName(path).toStdString();
    return std::any_of(files_.begin(), files_.end(),
                       [&](const auto& staged) { return staged->Target() == target; });
}

int ReadWholeFile(const QString& path, QByteArray& content) {
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info {};
    if (::stat(nativePath.constData(), &info) != 0) return ErrorCodeFromErrno(errno);
    if (S_ISDIR(info.st_mode)) return kFileInUse;  // as the writer reports a folder in the way

    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrorCodeFromErrno(errno);
    char buffer[8192];
    for (;;) {
        // content is appended to, never cleared, so any bytes already in it stay in front.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return ErrorCodeFromErrno(error);
        }
        content.append(buffer, got);
    }
    ::close(fd);
    return kNoError;
}

}  // namespace files
