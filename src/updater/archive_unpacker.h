#pragma once

#include <QString>

#include <functional>

namespace updater {

enum class UnpackError {
    kNone,
    kUnreadable,      // not a ZIP archive, or damaged
    kUnsafeEntry,     // an entry would land outside the destination, or is of a kind a bundle never holds
    kWriteFailed,     // the disk refused an entry
    kNoSpace,         // the disk is full
    kTooManyEntries,  // more entries than UnpackLimits::maxEntries
    kTooLarge,        // the files' data would pass UnpackLimits::maxBytes
    kStopped,         // the progress callback asked to stop
};

struct UnpackResult {
    UnpackError error = UnpackError::kNone;
    QString entry;  // the entry at fault
    QString detail;
    bool ok() const { return error == UnpackError::kNone; }
};

// An archive expands to at most kExpansion times its size (a bundle compresses to a half or a third;
// only data made to expand, a file of zeros, goes far beyond), but always to kMinExpandedBytes.
inline constexpr qint64 kExpansion = 32;
inline constexpr qint64 kMinExpandedBytes = 1024 * 1024;
// Unpacking never takes the last kSpareBytes of the free space: the system and the other programs go on.
inline constexpr qint64 kSpareBytes = 64 * 1024 * 1024;
// A large application holds tens of thousands of files (around 50,000 with many frameworks and their
// localisations); ten times that leaves room for any real bundle, while an archive of millions of
// empty entries, hours of disk work and a directory of gigabytes in memory, is stopped.
inline constexpr qint64 kMaxEntries = 500000;

struct UnpackLimits {
    qint64 maxEntries = kMaxEntries;
    qint64 maxBytes = 0;  // the data of all files together
    bool boundByFreeSpace =
        false;  // maxBytes is the free space less kSpareBytes, not kExpansion times the archive
    qint64 archiveBytes = 0;
    qint64 freeBytes = -1;  // -1: unknown
};

// The limits for an archive of archiveBytes unpacked where freeBytes are free (-1: unknown).
UnpackLimits LimitsFor(qint64 archiveBytes, qint64 freeBytes);
// The same, measuring the archive and the free space of the destination's file system.
UnpackLimits LimitsForArchive(const QString& archivePath, const QString& destination);

// Told, on the unpacking thread, the entries and bytes unpacked so far; false stops the unpacking.
using UnpackProgress = std::function<bool(qint64 entries, qint64 bytes)>;

// Unpacks a ZIP archive into the existing, empty folder destination, keeping symbolic links and
// modes (set-user and set-group bits dropped). Refuses absolute names, ".." steps, writing through a
// link, and links that point outside the destination; stops at the limits. On failure the destination
// is left empty.
UnpackResult UnpackZip(const QString& archivePath, const QString& destination, const UnpackLimits& limits,
                       const UnpackProgress& progress = {});
UnpackResult UnpackZip(const QString& archivePath, const QString& destination);

}  // namespace updater
