/*
 * Opens the settings file with POSIX calls, classifies what it finds by calling fstat on the open
 * descriptor, and reads a regular file of at most kMaxSettingsFileSize bytes. The FileContent
 * outcome tells the caller what happened. RefusalText gives the user's text for the two refusals
 * that have one.
 */
#include "logic/settings/settings_reading.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/catalogue.h"
#include "util/files.h"

namespace settings {

namespace {

// By language: 0 English, 1 French, 2 German.
const catalogue::Texts kNotAFileText = {
    "The settings file %1 is not a regular file (it is a pipe, a device or a socket): it is not read.",
    "Le fichier de réglages %1 n'est pas un fichier ordinaire (c'est un tube, un périphérique ou un "
    "socket) : il n'est pas lu.",
    "Die Einstellungsdatei %1 ist keine gewöhnliche Datei (sondern eine Pipe, ein Gerät oder ein Socket): "
    "Sie wird nicht gelesen.",
};

const catalogue::Texts kTooLargeText = {
    "The settings file %1 is larger than 1 MB, far more than settings take: it is not read.",
    "Le fichier de réglages %1 dépasse 1 Mo, bien plus que des réglages n'en demandent : il n'est pas lu.",
    "Die Einstellungsdatei %1 ist größer als 1 MB, weit mehr als Einstellungen brauchen: Sie wird nicht "
    "gelesen.",
};

FileContent Failed(int systemError) {
    FileContent content;
    // ENOENT and ENOTDIR both mean that nothing of that name is there; ENXIO is what opening a
    // socket or a device without its driver gives. Every other error is kFailed, with its mapped
    // code.
    content.outcome = systemError == ENOENT || systemError == ENOTDIR ? FileReading::kMissing
                      : systemError == ENXIO
                          ? FileReading::kNotAFile  // a socket, a device without its driver
                          : FileReading::kFailed;
    content.errorCode = files::ErrorCodeFromErrno(systemError);
    return content;
}

}  // namespace

FileContent ReadSettingsFile(const QString& path) {
    // O_NONBLOCK lets open return for a pipe with no writer instead of waiting; O_CLOEXEC keeps
    // the descriptor from passing into programs that are started later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failed(errno);
    struct stat info {};
    // fstat on the descriptor checks the very object that was opened, not whatever the path names
    // later.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Failed(error);
    }
    FileContent content;
    if (S_ISDIR(info.st_mode)) {
        content.outcome = FileReading::kFailed;
        content.errorCode = files::kFileInUse;  // as the writer reports a folder in the way
    } else if (!S_ISREG(info.st_mode)) {
        content.outcome = FileReading::kNotAFile;
    } else if (info.st_size > kMaxSettingsFileSize) {
        content.outcome = FileReading::kTooLarge;
    } else {
        content.outcome = FileReading::kRead;
        char buffer[1 << 14];
        for (;;) {  // the file may grow meanwhile: the limit holds for what is read
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read cut short by a signal is retried.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                const int error = errno;
                ::close(fd);
                return Failed(error);
            }
            if (got == 0) break;
            content.bytes.append(buffer, got);
            // Exactly kMaxSettingsFileSize bytes (1048576) are accepted, while one byte more is
            // refused and the bytes read are dropped, so a kTooLarge outcome never carries
            // content.
            if (content.bytes.size() > kMaxSettingsFileSize) {
                content.outcome = FileReading::kTooLarge;
                content.bytes.clear();
                break;
            }
        }
    }
    ::close(fd);
    return content;
}

QString RefusalText(FileReading outcome, const QString& path, int language) {
    switch (outcome) {
        case FileReading::kNotAFile: return catalogue::Text(kNotAFileText, language).arg(path);
        case FileReading::kTooLarge: return catalogue::Text(kTooLargeText, language).arg(path);
        // Every other outcome has no refusal text.
        default: return {};
    }
}

}  // namespace settings
