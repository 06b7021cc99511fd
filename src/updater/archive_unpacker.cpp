/*
 * Unpacks a ZIP archive with libarchive into a folder and checks each entry before it is written.
 * Unpack reads the headers in order. It cleans each name with CleanRelativePath and admits only
 * files, folders and symbolic links whose text stays inside (LinkStaysInside). It refuses entries
 * whose path runs through a link already on disk (PassesThroughLink) and rewrites the path under
 * the canonical root before the disk writer creates it. Entry counts and data bytes are checked
 * against UnpackLimits from LimitsFor, and a final walk resolves the links on disk. UnpackZip
 * empties the destination on any failure.
 */
#include "updater/archive_unpacker.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace updater {

namespace {

// unique_ptr deleters, so every early return in Unpack frees the reader and the writer.
struct ReaderFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterFree {
    void operator()(archive* a) const { archive_write_free(a); }
};

// A relative path with no empty, "." or ".." step left after removing "./" steps; empty when unsafe.
QString CleanRelativePath(const QString& name) {
    // Empty names, absolute names and names holding a NUL are refused; a NUL would cut the path
    // short once passed to the C library.
    if (name.isEmpty() || name.startsWith('/') || name.contains(QChar(0))) return {};
    QStringList kept;
    // SkipEmptyParts drops doubled and trailing slashes, so "a//./b/" gives "a/b"; "a/../b" is
    // refused outright rather than folded.
    for (const QString& step : name.split('/', Qt::SkipEmptyParts)) {
        if (step == ".") continue;
        if (step == "..") return {};
        kept << step;
    }
    // A name made only of "." steps, such as "./", joins to empty and is therefore refused as
    // well.
    return kept.join('/');
}

// Where a link stored at linkPath (relative to the destination) points, resolved by its text; false
// when it leaves the destination.
bool LinkStaysInside(const QString& linkPath, const QString& target) {
    if (target.isEmpty() || target.startsWith('/')) return false;
    // Resolution starts from the link's own folder: for linkPath "a/b/l" the base is a/b.
    QStringList resolved = linkPath.split('/', Qt::SkipEmptyParts);
    resolved.removeLast();
    for (const QString& step : target.split('/', Qt::SkipEmptyParts)) {
        if (step == ".") continue;
        if (step == "..") {
            // A ".." taken at the destination itself would leave it: "l" -> "../x" fails, while
            // "a/l" -> "../x" resolves to x and passes.
            if (resolved.isEmpty()) return false;
            resolved.removeLast();
        } else {
            resolved << step;
        }
    }
    return true;
}

// True when a folder on the way from the destination to the entry is a link: writing there would
// land wherever the link points.
bool PassesThroughLink(const QString& root, const QString& relative) {
    QString path = root;
    const QStringList steps = relative.split('/');
    // Only the folders before the last step are checked; for "a/b/f" these are root/a and
    // root/a/b.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        path += '/' + steps.at(i);
        if (QFileInfo(path).isSymLink()) return true;
    }
    return false;
}

bool IsInside(const QString& path, const QString& root) {
    // The added '/' keeps a sibling such as root + "-x" from counting as inside.
    return path == root || path.startsWith(root + '/');
}

UnpackResult Fail(UnpackError error, const QString& entry, const QString& detail = {}) {
    return {error, entry, detail};
}

UnpackResult WriteFailure(archive* writer, const QString& entry) {
    // ENOSPC from the writer is told apart, so a full disk is reported as kNoSpace and not as a
    // general write failure.
    return Fail(archive_errno(writer) == ENOSPC ? UnpackError::kNoSpace : UnpackError::kWriteFailed, entry,
                QString::fromUtf8(archive_error_string(writer)));
}

// Removes everything inside root, also from folders that the archive made read-only.
void EmptyFolder(const QString& root) {
    // The first pass gives the owner read, write and search rights on every real folder, so
    // contents can be removed from folders the archive made read-only; links are left untouched.
    QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QFileInfo folder(folders.next());
        if (!folder.isSymLink())
            QFile::setPermissions(folder.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QDir top(root);
    for (const QFileInfo& item :
         top.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link to a folder is removed as a link and never recursively, so nothing it points at
        // is deleted.
        if (item.isDir() && !item.isSymLink()) {
            QDir(item.filePath()).removeRecursively();
        } else {
            QFile::remove(item.filePath());
        }
    }
}

UnpackResult Unpack(const QString& archivePath, const QString& root, const UnpackLimits& limits,
                    const UnpackProgress& progress) {
    std::unique_ptr<archive, ReaderFree> reader(archive_read_new());
    std::unique_ptr<archive, WriterFree> writer(archive_write_disk_new());
    if (!reader || !writer) return Fail(UnpackError::kUnreadable, {});
    // Only the seekable ZIP reader is enabled, so any other format fails to open and is reported
    // as kUnreadable.
    archive_read_support_format_zip_seekable(reader.get());
    // On top of the checks made here, the writer itself refuses links in paths, ".." steps and
    // existing files; PERM and TIME keep the stored modes and times.
    archive_write_disk_set_options(
        writer.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                          ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) !=
        ARCHIVE_OK)
        return Fail(UnpackError::kUnreadable, {}, QString::fromUtf8(archive_error_string(reader.get())));

    // entries counts every header read, including folders and links; bytes counts only file data.
    qint64 entries = 0;
    qint64 bytes = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // ARCHIVE_WARN still gives a usable header, so unpacking goes on.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return Fail(UnpackError::kUnreadable, {}, QString::fromUtf8(archive_error_string(reader.get())));
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name =
            utf8 != nullptr ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        const QString relative = CleanRelativePath(name);
        if (relative.isEmpty()) return Fail(UnpackError::kUnsafeEntry, name);
        // The count is taken after the name check, so with maxEntries 500000 the 500001st header
        // stops the unpacking.
        if (++entries > limits.maxEntries) return Fail(UnpackError::kTooManyEntries, name);

        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink_utf8(entry);
            // Without a UTF-8 form the raw target is used, still decoded as UTF-8.
            if (target == nullptr) target = archive_entry_symlink(entry);
            if (target == nullptr || !LinkStaysInside(relative, QString::fromUtf8(target)))
                return Fail(UnpackError::kUnsafeEntry, name);
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return Fail(UnpackError::kUnsafeEntry, name);
        }
        // Hard links are refused whatever their target.
        if (archive_entry_hardlink(entry) != nullptr || PassesThroughLink(root, relative))
            return Fail(UnpackError::kUnsafeEntry, name);

        // The writer gets the absolute path under the canonical root, so the result never depends
        // on the current folder.
        archive_entry_set_pathname_utf8(entry, (root + '/' + relative).toUtf8().constData());
        // Masking with 0777 drops the set-user, set-group and sticky bits before the writer
        // applies the mode.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) return WriteFailure(writer.get(), name);
        if (type == AE_IFREG) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            for (;;) {
                const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
                if (read == ARCHIVE_EOF) break;
                if (read != ARCHIVE_OK)
                    return Fail(UnpackError::kUnreadable, name,
                                QString::fromUtf8(archive_error_string(reader.get())));
                bytes += static_cast<qint64>(size);
                // Data is counted as it is read and before it is written, so the block that passes
                // maxBytes is never written.
                if (bytes > limits.maxBytes) return Fail(UnpackError::kTooLarge, name);
                if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                    return WriteFailure(writer.get(), name);
                // The callback runs after each block and again after each entry; false ends the
                // unpacking with kStopped.
                if (progress && !progress(entries, bytes)) return Fail(UnpackError::kStopped, name);
            }
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) return WriteFailure(writer.get(), name);
        if (progress && !progress(entries, bytes)) return Fail(UnpackError::kStopped, name);
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) return WriteFailure(writer.get(), {});
    // An archive that opens but has no entries gives nothing to install, so it is reported as
    // unreadable.
    if (entries == 0) return Fail(UnpackError::kUnreadable, {});

    // Links checked one by one can still lead outside together ("a" -> "b/..", "b" -> ".."): every
    // link that resolves must resolve inside.
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo item(walk.next());
        if (!item.isSymLink()) continue;
        // canonicalFilePath is empty for a dangling link, which is let through; a link whose chain
        // resolves outside root fails. Root is itself canonical, so the prefix test compares like
        // with like.
        const QString resolved = item.canonicalFilePath();
        if (!resolved.isEmpty() && !IsInside(resolved, root))
            return Fail(UnpackError::kUnsafeEntry, QDir(root).relativeFilePath(item.filePath()));
    }
    return {};
}

}  // namespace

// maxBytes is 32 times the archive's size, at least 1 MiB, and is then capped by the free space
// less 64 MiB when that is known. A 10 MiB archive with 200 MiB free wants 320 MiB but is allowed
// 136 MiB, and boundByFreeSpace is set. With 20 MiB free the cap is 0, so any file data fails with
// kTooLarge.
UnpackLimits LimitsFor(qint64 archiveBytes, qint64 freeBytes) {
    UnpackLimits limits;
    limits.archiveBytes = archiveBytes;
    limits.freeBytes = freeBytes;
    limits.maxBytes = std::max(kMinExpandedBytes, archiveBytes * kExpansion);
    // freeBytes of -1 (unknown) keeps the expansion limit.
    if (freeBytes >= 0 && freeBytes - kSpareBytes < limits.maxBytes) {
        limits.maxBytes = std::max<qint64>(0, freeBytes - kSpareBytes);
        limits.boundByFreeSpace = true;
    }
    return limits;
}

UnpackLimits LimitsForArchive(const QString& archivePath, const QString& destination) {
    const QStorageInfo volume(destination);
    // An invalid volume gives -1, treated as unknown free space; a missing archive has size 0 and
    // so gets the 1 MiB minimum.
    return LimitsFor(QFileInfo(archivePath).size(), volume.isValid() ? volume.bytesAvailable() : -1);
}

UnpackResult UnpackZip(const QString& archivePath, const QString& destination, const UnpackLimits& limits,
                       const UnpackProgress& progress) {
    // Links in the destination's own path would be refused by the secure extraction below.
    const QString root = QFileInfo(destination).canonicalFilePath();
    // canonicalFilePath is empty when the destination does not exist; the destination's path is
    // then given as the detail.
    if (root.isEmpty()) return Fail(UnpackError::kWriteFailed, {}, destination);
    const UnpackResult result = Unpack(archivePath, root, limits, progress);
    // Any failure, including a stop asked for by the callback, empties root, so no part of the
    // archive stays behind.
    if (!result.ok()) EmptyFolder(root);
    return result;
}

UnpackResult UnpackZip(const QString& archivePath, const QString& destination) {
    // Without a progress callback this unpacking cannot be stopped.
    return UnpackZip(archivePath, destination, LimitsForArchive(archivePath, destination));
}

}  // namespace updater
