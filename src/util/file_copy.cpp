/*
 * Copies a file, or a folder with everything in it, without ever replacing an existing name.
 * CopyFolderInto checks both paths and has CopyItem copy the source recursively into a mkdtemp
 * folder beside the target. RenameNoReplace then moves the finished copy into place, and
 * RemoveStagingFolder clears the temporary folder. The helpers report raw errno values; only the
 * public functions turn them into file-error codes through FailureCode.
 */
#include "util/file_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "util/files.h"

namespace files {

namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The error code of errno; never 0, since the caller is reporting a failure.
int FailureCode(int systemError) {
    const int code = files::ErrorCodeFromErrno(systemError);
    // ErrorCodeFromErrno maps 0 to kNoError, so an errno of 0 falls back to EIO's code instead of
    // reading as success.
    return code != files::kNoError ? code : files::ErrorCodeFromErrno(EIO);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was written; EINTR
        // retries, and any other failure leaves errno for the caller.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies a regular file's bytes and mode to a new file; 0 or errno.
int CopyRegularFile(const std::string& source, const std::string& destination, mode_t mode) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    // O_EXCL also refuses a link of that name, dangling or not.
    const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (got == 0) break;
        if (!WriteAll(out, buffer.data(), static_cast<size_t>(got))) {
            error = errno;
            break;
        }
    }
    // The file was made 0600 and takes the source's mode only once its content is in; fchmod
    // ignores the umask, so a 0755 source gives a 0755 copy.
    if (error == 0 && ::fchmod(out, mode & 07777) != 0) error = errno;
    // close may report a delayed write error, so it counts, but it never hides an earlier one.
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    // The destination was made by this call under O_EXCL, so removing it never deletes an item
    // that was there before.
    if (error != 0) ::unlink(destination.c_str());
    return error;
}

// Copies one item, and a folder's content below it; links are copied as links. 0 or errno; failedItem
// then names the item.
int CopyItem(const std::string& source, const std::string& destination, bool followLink,
             std::string& failedItem) {
    failedItem = source;
    struct stat info {};
    // Only the top folder may be reached through a link; its children are read with lstat, so
    // links inside stay links.
    if ((followLink ? ::stat(source.c_str(), &info) : ::lstat(source.c_str(), &info)) != 0) return errno;

    if (S_ISLNK(info.st_mode)) {
        // A link's st_size is the length of its target text: 10 gives 11 bytes, one for the
        // terminator; 255 is used when the size is 0.
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        for (;;) {
            const ssize_t length = ::readlink(source.c_str(), target.data(), target.size());
            if (length < 0) return errno;
            // readlink neither terminates nor reports truncation, so a result that fills the
            // buffer may be cut short; the buffer doubles and the read repeats.
            if (static_cast<size_t>(length) < target.size()) {
                target[static_cast<size_t>(length)] = '\0';
                break;
            }
            target.resize(target.size() * 2);
        }
        return ::symlink(target.data(), destination.c_str()) == 0 ? 0 : errno;
    }
    if (S_ISREG(info.st_mode)) return CopyRegularFile(source, destination, info.st_mode);
    if (!S_ISDIR(info.st_mode)) return ENOTSUP;  // devices, pipes and sockets have no place in a bundle

    // 0700 lets the owner add entries even when the source folder is read-only; an existing name
    // fails with EEXIST, so nothing is merged.
    if (::mkdir(destination.c_str(), 0700) != 0) return errno;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(source.c_str()), &::closedir);
    if (!folder) return errno;
    for (;;) {
        // readdir returns null both at the end and on error; only the cleared errno tells them
        // apart.
        errno = 0;
        const dirent* entry = ::readdir(folder.get());
        if (entry == nullptr) {
            if (errno != 0) return errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (const int error = CopyItem(source + "/" + name, destination + "/" + name, false, failedItem);
            error != 0) {
            return error;
        }
        // Back to this folder, so a later readdir or chmod failure is not blamed on the last child
        // copied.
        failedItem = source;
    }
    // The mode last, so that a read-only folder can be filled first.
    return ::chmod(destination.c_str(), info.st_mode & 07777) == 0 ? 0 : errno;
}

// Renames without ever replacing an existing item; 0 or errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the flag or the call is not supported; any other error, EEXIST
    // included, is returned as it is.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: check first, with the small race that leaves.
    struct stat existing {};
    // lstat, so a dangling link at to counts as taken.
    if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Removes the temporary folder, also when a copied folder inside it was made read-only.
void RemoveStagingFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // remove_all cannot empty a folder without write and search rights, such as a copied 0555 one,
    // so owner rights are added to each folder first; links are skipped. An error only ends the
    // walk.
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace

int CopyFileNoReplace(const QString& source, const QString& destination) {
    const std::string from = Native(source);
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) return FailureCode(errno);
    if (!S_ISREG(info.st_mode)) return FailureCode(EISDIR);
    const int error = CopyRegularFile(from, Native(destination), info.st_mode);
    return error == 0 ? files::kNoError : FailureCode(error);
}

int CopyFolderInto(const QString& sourceFolder, const QString& destinationFolder, CopyFailure* failure) {
    const std::string source = WithoutTrailingSlash(Native(sourceFolder));
    const std::string folder = WithoutTrailingSlash(Native(destinationFolder));
    // For "/x/Foo.app" the name is "Foo.app", and the target becomes destinationFolder +
    // "/Foo.app".
    const std::string name = std::filesystem::path(source).filename().string();
    const auto fail = [failure](const std::string& item, int error) {
        if (failure != nullptr) *failure = {QFile::decodeName(item.c_str()), error};
        return FailureCode(error);
    };
    // Refuses empty paths and a source with no last component, such as "/".
    if (source.empty() || name.empty() || name == "/" || folder.empty()) return fail(source, EINVAL);

    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return fail(folder, errno);
    if (!S_ISDIR(info.st_mode)) return fail(folder, ENOTDIR);
    const std::string target = folder + "/" + name;
    // lstat, so even a dangling link blocks the copy; the final rename checks again.
    if (::lstat(target.c_str(), &info) == 0) return fail(target, EEXIST);
    if (::stat(source.c_str(), &info) != 0) return fail(source, errno);
    if (!S_ISDIR(info.st_mode)) return fail(source, ENOTDIR);

    // The temporary folder sits beside the target, so the final rename stays inside one file
    // system; mkdtemp rewrites the XXXXXX in place, hence the writable string.
    std::string temporary = folder + "/." + name + ".XXXXXX";
    if (::mkdtemp(temporary.data()) == nullptr) return fail(folder, errno);
    const std::string staged = temporary + "/" + name;
    std::string failedItem;
    int error = CopyItem(source, staged, true, failedItem);
    if (error == 0) {
        error = RenameNoReplace(staged, target);
        // A rename failure names the target, not the source.
        failedItem = target;
    }
    // Runs on success too; after the rename the temporary folder is empty.
    RemoveStagingFolder(temporary);
    return error == 0 ? files::kNoError : fail(failedItem, error);
}

}  // namespace files
