#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace release {

// Handed the archive's bytes as they become final, in order and each once, on the thread that writes the
// archive: whatever hashes them needs not read the archive again.
using ArchiveBytesObserver = std::function<void(const std::uint8_t* data, std::size_t length)>;

struct ArchiveOptions {
    int compressionLevel = 6;  // DEFLATE level, 1 to 12
    unsigned threads = 0;      // compressing threads; 0 takes one per processor, up to 8
    ArchiveBytesObserver observer;
};

// Read by another thread while the archive is written.
struct ArchiveProgress {
    std::atomic<std::uint64_t> bytesDone{0};
    std::atomic<std::uint64_t> bytesTotal{0};
};

struct ArchiveResult {
    bool ok = false;
    std::string error;      // what went wrong, when not ok
    int errorNumber = 0;    // the system's error code of that failure, 0 when it had none
    std::string errorPath;  // the file it concerns: a file of the folder or the archive
    // Items of the folder that an archive cannot hold (pipes, sockets, devices): left out.
    std::vector<std::string> skipped;
    // Names that are not valid UTF-8: stored as their bytes, without the UTF-8 mark.
    std::vector<std::string> rawNames;
    // Files holding the same bytes as an earlier file of the folder, written from its compressed data.
    std::size_t copies = 0;
    std::uint64_t copiedBytes = 0;
};

// Writes a ZIP archive of the folder whose top entry is the folder itself, as the macOS archiving
// tool does for a bundle: symbolic links stored as links (never followed), Unix modes and
// modification times kept, names marked UTF-8 when they are, ZIP64 where sizes or offsets need it. Files are
// compressed in pieces on worker threads, so memory stays small whatever their size. The archive is written
// beside archivePath under a temporary name and renamed at the end: on failure nothing is left behind and an
// earlier file at archivePath is untouched. Temporary files that an interrupted earlier run left for the same
// archivePath are removed first.
ArchiveResult WriteFolderArchive(const std::filesystem::path& folder,
                                 const std::filesystem::path& archivePath, const ArchiveOptions& options = {},
                                 ArchiveProgress* progress = nullptr);

// A path beside target, not yet taken, of the kind WriteFolderArchive writes through (files::AtomicFile);
// short whatever target's name.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target);

// Removes the temporary files of target that an interrupted archive left behind, also under the names
// that earlier versions gave them.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace release
