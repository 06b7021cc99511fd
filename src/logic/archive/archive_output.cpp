/*
 * Writes through the descriptor, retrying interrupted calls, and keeps the first error in error_,
 * after which every path stops. Patch rewrites held bytes in place with pwrite. PutCopyOf reads
 * earlier bytes back with pread and appends them. Release reads held bytes back for the observer.
 * Each of these calls Flush first so the file already holds everything put so far.
 */
#include "logic/archive/archive_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace release::zip {

void Output::Patch(std::uint64_t offset, const std::vector<std::uint8_t>& data) {
    // A patch falling inside bytes still in the buffer would otherwise be overwritten when those
    // bytes were later written at the end of the file.
    Flush();
    if (error_ != 0) return;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n =
            pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes leaves errno unset, so it is recorded as ENOSPC.
            error_ = n < 0 ? errno : ENOSPC;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void Output::PutCopyOf(std::uint64_t offset, std::uint64_t length) {
    Flush();
    // The buffer is empty after Flush, so the copied bytes go straight to the file, and they are
    // counted and observed like bytes given to Put.
    ReadBack(offset, length, [this](const std::uint8_t* data, std::size_t size) {
        WriteAll(data, size);
        position_ += size;
        Observe(data, size);
    });
}

void Output::Release() {
    if (!holdFrom_) return;
    const std::uint64_t from = *holdFrom_;
    // Cleared before the read-back, so bytes put after Release reach the observer directly. A
    // Release without a Hold does nothing.
    holdFrom_.reset();
    if (!observer_) return;
    Flush();
    ReadBack(from, position_ - from,
             [this](const std::uint8_t* data, std::size_t size) { observer_(data, size); });
}

void Output::ReadBack(std::uint64_t offset, std::uint64_t length,
                      const std::function<void(const std::uint8_t*, std::size_t)>& use) {
    // The chunk is no larger than needed: copying 300 bytes allocates 300, not 1 MiB.
    const std::size_t chunkSize = std::min<std::uint64_t>(length, kBufferSize);
    const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(chunkSize);
    while (length > 0 && error_ == 0) {
        const ssize_t n =
            pread(fd_, chunk.get(), std::min<std::uint64_t>(length, chunkSize), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A read of zero bytes means the file ended before length bytes were read, which is
            // recorded as EIO.
            error_ = n < 0 ? errno : EIO;
            return;
        }
        use(chunk.get(), static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
}

void Output::WriteAll(const std::uint8_t* data, std::size_t length) {
    while (length > 0 && error_ == 0) {
        const ssize_t n = write(fd_, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    StartWriteBack();
}

// The archive is synced to disk before it takes its name. Starting the disk's work on what is
// written as it goes leaves that last sync little to wait for.
void Output::StartWriteBack() {
#ifdef SYNC_FILE_RANGE_WRITE
    // The step is 8 MiB. With written_ at 20 MiB and writeBackStart_ at 8 MiB, the 12 MiB range
    // from 8 to 20 MiB is started and writeBackStart_ becomes 20 MiB.
    if (written_ - writeBackStart_ < kWriteBackStep) return;
    sync_file_range(fd_, static_cast<off_t>(writeBackStart_), static_cast<off_t>(written_ - writeBackStart_),
                    SYNC_FILE_RANGE_WRITE);  // only a head start: a failure shows in the final sync
    writeBackStart_ = written_;
#endif
}

}  // namespace release::zip
