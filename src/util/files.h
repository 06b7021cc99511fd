#pragma once

#include <QByteArray>
#include <QString>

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

// Replaces the whole content of the file at path: the bytes go to a new file beside it, are flushed
// to disk, and that file is renamed over the old one, so that a crash or a full disk never leaves a
// half-written file. A new file gets the usual mode for new files, an existing one keeps its mode.
// Returns kNoError or the error code of the failure; on failure the old file is untouched.
int WriteFileAtomically(const QString& path, const QByteArray& content);

// Reads the whole file at path into content; returns kNoError or the error code of the failure (a folder
// gives kFileInUse, as the writer reports a folder in the way).
int ReadWholeFile(const QString& path, QByteArray& content);

}  // namespace files
