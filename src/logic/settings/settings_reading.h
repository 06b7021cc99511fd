#pragma once

#include <QByteArray>
#include <QString>

// How the settings file is opened and read. It lies in the configuration folder or is named on the
// command line, so what is found there may be anything: only a regular file is read, opened without
// waiting (a pipe of that name would hold the program), and never more than a settings file can be.
namespace settings {

// A settings file holds a few hundred bytes.
inline constexpr qint64 kMaxSettingsFileSize = 1 << 20;

enum class FileReading {
    kRead,
    kMissing,   // nothing of that name
    kNotAFile,  // a pipe, a device or a socket
    kTooLarge,  // more than kMaxSettingsFileSize bytes
    kFailed,    // errorCode says why, from the program's file-error table (a folder is "in use")
};

struct FileContent {
    FileReading outcome = FileReading::kMissing;
    QByteArray bytes;
    int errorCode = 0;
};

FileContent ReadSettingsFile(const QString& path);

// Why the file at path is not read, for kNotAFile and kTooLarge; empty for the others.
QString RefusalText(FileReading outcome, const QString& path, int language);

}  // namespace settings
