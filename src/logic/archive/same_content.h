#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace release {

// Bundles hold the same bytes under several names (resources copied into every localisation, drivers
// installed as hard links of one file). The archiver compresses such content once and writes the later
// copies from the first one's compressed data. A copy is recognised by its size and CRC-32 and then
// confirmed byte for byte against the earlier file, so a checksum that merely matches never lets one
// file's data stand for another's.
//
// Used by the compressing threads: a file announces itself when its content has been read; files of
// the same size are compared with the earlier ones that announced themselves already. For large files,
// where a missed copy costs a whole compression, a thread waits for the earlier files of the same size
// that other threads have read but not yet announced.
class SameContent {
public:
    static constexpr std::uint64_t kMinSize = 4u << 10;  // below this a second compression costs little

    explicit SameContent(std::size_t fileCount);

    // Before the threads start, in the order the files are written: a whole file that may share its
    // content with another one.
    void Expect(std::size_t file, std::uint64_t size, std::string source);

    // The earlier file (in the order of writing) with exactly this content, if any; otherwise the file
    // becomes one later copies are compared with. Files that were never expected have no copies.
    std::optional<std::size_t> EarlierCopy(std::size_t file, std::uint32_t crc, const std::uint8_t* data,
                                           std::uint64_t size);
    // The file will not announce its content (it could not be read): nobody waits for it any longer.
    void GiveUp(std::size_t file);

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Files of at least this size wait for the earlier files of their size that are still being read.
    static constexpr std::uint64_t kWaitSize = 1u << 20;
    static constexpr int kMaxAwaited = 8;
    // Different contents of one size and CRC-32 that a file is compared with, at most: a bundle made to
    // collide cannot make the comparisons grow with the square of its files.
    static constexpr std::size_t kMaxCompared = 4;

    struct Slot {
        std::string source;
        std::uint64_t size = 0;
        std::size_t previousSameSize = kNone;
        bool expected = false;
        bool announced = false;
    };

    void Announce(std::size_t file);  // under the lock

    std::vector<Slot> slots_;
    std::unordered_map<std::uint64_t, std::size_t> lastOfSize_;  // only while expecting
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::vector<std::size_t>> bySizeAndCrc_;
    std::mutex mutex_;
    std::condition_variable announced_;
};

// True when the file at `path` holds exactly these bytes, no more and no fewer.
bool FileHoldsExactly(const std::string& path, const std::uint8_t* data, std::uint64_t size);

}  // namespace release
