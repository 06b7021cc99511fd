#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The archiver's parts: the folder walk, the piece plan, the compression and its threads, the records of
// the ZIP format, the output and its commit. WriteFolderArchive (zip_archive.h) puts them together.
namespace release::zip {

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

// What went wrong, with the system's code and the file concerned, so that the caller can tell a full
// disk from a file it may not read.
struct Failure {
    std::string text;
    int number = 0;
    std::string path;

    bool Failed() const { return !text.empty(); }
    static Failure Errno(const std::string& what, const std::string& path, int error) {
        return {what + " " + path + ": " + std::strerror(error), error, path};
    }
};

enum class Kind { kFolder, kFile, kLink };

struct Entry {
    std::string name;    // in the archive, "/" separated, a folder's name ending with "/"
    std::string source;  // on disk
    Kind kind = Kind::kFile;
    mode_t mode = 0;
    std::int64_t mtime = 0;
    std::uint64_t size = 0;
    std::string linkTarget;
    bool utf8Name = true;
    std::size_t firstPiece = 0;
    std::size_t pieceCount = 0;
    bool stored = false;  // a file of several pieces whose samples do not shrink
    // Filled while writing.
    std::uint16_t method = kMethodStored;
    std::uint16_t versionNeeded = 10;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t offset = 0;
    std::uint64_t dataOffset = 0;  // of a file written whole, for later copies of its content
};

}  // namespace release::zip
