/*
 * Finds files whose content equals an earlier file's, first by size and CRC, then by comparing the
 * bytes on disk. Expect registers each file and chains it to the previous expected file of the
 * same size. Compressing threads call EarlierCopy once a file's data is read; it may wait for a
 * few of those earlier files, checks the candidates and announces the file. GiveUp announces a
 * file that never got that far, so that no waiter blocks forever. One mutex guards the maps and
 * the announced flags.
 */
#include "logic/archive/same_content.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace release {

SameContent::SameContent(std::size_t fileCount) : slots_(fileCount) {}

// Expect takes no lock, so all calls to it must happen before other threads call EarlierCopy or
// GiveUp.
void SameContent::Expect(std::size_t file, std::uint64_t size, std::string source) {
    Slot& slot = slots_[file];
    slot.expected = true;
    slot.size = size;
    slot.source = std::move(source);
    const auto [last, first] = lastOfSize_.try_emplace(size, file);
    if (!first) {
        slot.previousSameSize = last->second;
        last->second = file;
    }
}

std::optional<std::size_t> SameContent::EarlierCopy(std::size_t file, std::uint32_t crc,
                                                    const std::uint8_t* data, std::uint64_t size) {
    const Slot& slot = slots_[file];
    if (!slot.expected) return std::nullopt;
    const std::pair<std::uint64_t, std::uint32_t> key{size, crc};
    std::vector<std::size_t> candidates;
    {
        std::unique_lock lock(mutex_);
        // The earlier files were all handed out before this one: their threads announce them as soon as
        // they are read, whatever those threads wait for themselves.
        if (size == slot.size && size >= kWaitSize) {
            // Waits for at most kMaxAwaited files back along the chain. This way a large file is
            // compared against earlier same-size files that are still being read, instead of
            // missing them.
            announced_.wait(lock, [&] {
                std::size_t earlier = slot.previousSameSize;
                for (int i = 0; i < kMaxAwaited && earlier != kNone; ++i) {
                    if (!slots_[earlier].announced) return false;
                    earlier = slots_[earlier].previousSameSize;
                }
                return true;
            });
        }
        const auto found = bySizeAndCrc_.find(key);
        if (found != bySizeAndCrc_.end()) {
            for (const std::size_t earlier : found->second) {
                // Only smaller indices count, so a copy always points back to an earlier file,
                // even when a later file was registered first.
                if (earlier < file) candidates.push_back(earlier);
            }
        }
    }
    std::optional<std::size_t> copyOf;
    // The comparison runs outside the lock because reading whole files would hold up every other
    // thread. A matching CRC alone does not prove equal content.
    for (const std::size_t earlier : candidates) {
        if (FileHoldsExactly(slots_[earlier].source, data, size)) {
            copyOf = earlier;
            break;
        }
    }
    std::lock_guard lock(mutex_);
    if (!copyOf) {
        std::vector<std::size_t>& contents = bySizeAndCrc_[key];
        // The list is capped per size and CRC, so each file is compared with at most kMaxCompared
        // others.
        if (contents.size() < kMaxCompared) contents.push_back(file);
    }
    Announce(file);
    return copyOf;
}

void SameContent::GiveUp(std::size_t file) {
    if (!slots_[file].expected) return;
    std::lock_guard lock(mutex_);
    Announce(file);
}

void SameContent::Announce(std::size_t file) {
    // Called with mutex_ held. notify_all is used because the waiters watch different chains.
    if (slots_[file].announced) return;
    slots_[file].announced = true;
    announced_.notify_all();
}

bool FileHoldsExactly(const std::string& path, const std::uint8_t* data, std::uint64_t size) {
    // O_NOFOLLOW makes a link at the path fail to open, which counts as different content.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // Example: size 10 gives an 11-byte chunk. A 10-byte file is read in one call, then the next
    // 1-byte read returns 0, so same is true. A 12-byte file returns 11 bytes and fails the length
    // check.
    const std::size_t chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(1u << 20, size + 1));
    const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(chunkSize);
    std::uint64_t done = 0;
    bool same = true;
    for (;;) {
        // One byte more than is left shows a file that grew.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, size - done + 1));
        const ssize_t got = read(fd, chunk.get(), wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            same = got == 0 && done == size;
            break;
        }
        const auto length = static_cast<std::uint64_t>(got);
        if (length > size - done || std::memcmp(chunk.get(), data + done, length) != 0) {
            same = false;
            break;
        }
        done += length;
    }
    close(fd);
    return same;
}

}  // namespace release
