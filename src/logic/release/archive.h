#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "logic/archive/zip_archive.h"
#include "logic/signature/file_digest.h"

// The release archive of a bundle and the command that signs it.
namespace release {

// The macOS archiving tool; where it is missing the program's own archiver makes the same archive.
// Tests point it at a stand-in.
extern QString DittoProgram;

// Told of the bytes archived so far and of all there are to archive (0 while unknown).
using ArchiveProgressCallback = std::function<void(qint64 done, qint64 total)>;

// What archiving the bundle came to.
struct ArchiveOutcome {
    enum class Failure {
        kNone,
        kNoBundle,      // there was no bundle to archive
        kNoSpace,       // path: the file that did not fit
        kSizeLimit,     // path: the file that would pass the process's file-size limit
        kAccessDenied,  // path: the file that could not be read or written
        kArchiver,      // detail: the archiver's own words
        kTool,          // exitStatus and detail: what the macOS tool said
        kRename,        // detail: the release name that the archive cannot be given
    };
    Failure failure = Failure::kNone;
    QString path;    // the archive made, or the file a failure concerns
    QString detail;  // see Failure
    int exitStatus = 0;
    QString length;  // the new archive's length in bytes, as text
    // Items the archive leaves out (pipes, sockets, devices), and names stored as bytes, not UTF-8.
    std::vector<QString> skipped;
    std::vector<QString> rawNames;
    // The hashes of the archive taken as it was written; none when another tool wrote it.
    std::shared_ptr<const signature::WrittenDigests> written;

    bool Made() const { return failure == Failure::kNone && !path.isEmpty(); }
};

// Archives the bundle (a folder path) under a temporary name of the program's own beside releaseArchive,
// which stays as it is; the outcome's path is the new archive. onProgress is called on the calling thread
// while the archiver works; observer, when given, is handed the archive's bytes as the program's own
// archiver writes them (on its thread).
ArchiveOutcome CompressBundle(const QString& bundleFolder, const QString& releaseArchive,
                              const ArchiveProgressCallback& onProgress = {},
                              const ArchiveBytesObserver& observer = {});

}  // namespace release
