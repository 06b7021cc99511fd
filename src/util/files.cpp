#include "util/files.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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
    if (systemError >= kDestinationDoesNotExist && systemError <= kInvalidName) return systemError + 1000;
    return systemError;
}

namespace {

int Fail(int fd, const std::string& temporaryPath) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
    return ErrorCodeFromErrno(error);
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

int WriteFileAtomically(const QString& path, const QByteArray& content) {
    const std::string target = path.toStdString();
    if (target.empty() || target.back() == '/') return kInvalidName;

    struct stat existing {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return kFileInUse;
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string temporary = target + ".saving-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Fail(-1, {});
    if (!WriteAll(fd, content) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return Fail(fd, temporary);
    if (::close(fd) != 0) return Fail(-1, temporary);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return Fail(-1, temporary);
    return kNoError;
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
