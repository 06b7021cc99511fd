#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace release {

struct ArchiveOptions {
    int compressionLevel = 6;  // DEFLATE level, 1 to 12
    unsigned threads = 0;      // compressing threads; 0 takes one per processor, up to 8
};

// Read by another thread while the archive is written.
struct ArchiveProgress {
    std::atomic<std::uint64_t> bytesDone{0};
    std::atomic<std::uint64_t> bytesTotal{0};
};

struct ArchiveResult {
    bool ok = false;
    std::string error;  // what went wrong, when not ok
};

// Writes a ZIP archive of the folder whose top entry is the folder itself, as the macOS archiving
// tool does for a bundle: symbolic links stored as links (never followed), Unix modes and
// modification times kept, UTF-8 names, ZIP64 where sizes or offsets need it. Files are compressed
// in pieces on worker threads, so memory stays small whatever their size.
// The archive is written beside archivePath under a temporary name and renamed at the end: on
// failure nothing is left behind and an earlier file at archivePath is untouched.
ArchiveResult WriteFolderArchive(const std::filesystem::path& folder,
                                 const std::filesystem::path& archivePath, const ArchiveOptions& options = {},
                                 ArchiveProgress* progress = nullptr);

}  // namespace release
