#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace release::zip {

// Told of the archive's bytes as they are written (the interface's ArchiveBytesObserver).
using BytesObserver = std::function<void(const std::uint8_t* data, std::size_t length)>;

// The archive's bytes, buffered on their way to the file; the first failed write's error is kept and
// every later write skipped. An observer, when given, is handed the archive's final bytes in order.
class Output {
public:
    explicit Output(int fd, BytesObserver observer = {}) : fd_(fd), observer_(std::move(observer)) {
        buffer_.reserve(kBufferSize);
    }

    void Put(const void* data, std::size_t length) {
        if (error_ != 0) return;
        if (buffer_.size() + length > kBufferSize) Flush();
        if (length >= kBufferSize) {
            WriteAll(static_cast<const std::uint8_t*>(data), length);
        } else {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            buffer_.insert(buffer_.end(), bytes, bytes + length);
        }
        position_ += length;
        Observe(static_cast<const std::uint8_t*>(data), length);
    }
    void Put(const std::vector<std::uint8_t>& data) { Put(data.data(), data.size()); }

    void Flush() {
        if (!buffer_.empty()) WriteAll(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    // Rewrites bytes already written, at an absolute offset, within what was put since Hold.
    void Patch(std::uint64_t offset, const std::vector<std::uint8_t>& data);
    // The bytes put from here on are not final until patched: the observer is handed them at Release, read
    // back from the file (most likely still in the page cache).
    void Hold() { holdFrom_ = position_; }
    void Release();

    // Writes again bytes already written, from an absolute offset: the data of an earlier entry.
    void PutCopyOf(std::uint64_t offset, std::uint64_t length);

    std::uint64_t Position() const { return position_; }
    int Error() const { return error_; }

private:
    static constexpr std::size_t kBufferSize = 1u << 20;
    static constexpr std::uint64_t kWriteBackStep = 8u << 20;

    void WriteAll(const std::uint8_t* data, std::size_t length);
    void StartWriteBack();
    void Observe(const std::uint8_t* data, std::size_t length) const {
        if (observer_ && !holdFrom_) observer_(data, length);
    }
    // Reads length bytes at offset in pieces of at most kBufferSize, handing each to use.
    void ReadBack(std::uint64_t offset, std::uint64_t length,
                  const std::function<void(const std::uint8_t*, std::size_t)>& use);

    int fd_;
    BytesObserver observer_;
    std::optional<std::uint64_t> holdFrom_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t position_ = 0;
    std::uint64_t written_ = 0;  // by write(), at the end of the file
    std::uint64_t writeBackStart_ = 0;
    int error_ = 0;  // errno of the first failed write
};

}  // namespace release::zip
