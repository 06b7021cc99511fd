#pragma once

#include <QString>

namespace updater {

enum class UnpackError {
    kNone,
    kUnreadable,   // not a ZIP archive, or damaged
    kUnsafeEntry,  // an entry would land outside the destination, or is of a kind a bundle never holds
    kWriteFailed,  // the disk refused an entry
};

struct UnpackResult {
    UnpackError error = UnpackError::kNone;
    QString entry;  // the entry at fault
    QString detail;
    bool ok() const { return error == UnpackError::kNone; }
};

// Unpacks a ZIP archive into the existing, empty folder destination, keeping symbolic links and
// modes (set-user and set-group bits dropped). Refuses absolute names, ".." steps, writing through a
// link, and links that point outside the destination. On failure the destination may hold part of
// the archive: the caller removes it.
UnpackResult UnpackZip(const QString& archivePath, const QString& destination);

}  // namespace updater
