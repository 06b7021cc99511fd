#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace release::zip {

// The archive's bytes, buffered on their way to the file; the first failed write's error is kept and
// every later write skipped.
class Output {
public:
    explicit Output(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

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
    }
    void Put(const std::vector<std::uint8_t>& data) { Put(data.data(), data.size()); }

    void Flush() {
        if (!buffer_.empty()) WriteAll(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    // Rewrites bytes already written, at an absolute offset.
    void Patch(std::uint64_t offset, const std::vector<std::uint8_t>& data);

    // Writes again bytes already written, from an absolute offset: the data of an earlier entry.
    void PutCopyOf(std::uint64_t offset, std::uint64_t length);

    std::uint64_t Position() const { return position_; }
    int Error() const { return error_; }

private:
    static constexpr std::size_t kBufferSize = 1u << 20;
    static constexpr std::uint64_t kWriteBackStep = 8u << 20;

    void WriteAll(const std::uint8_t* data, std::size_t length);
    void StartWriteBack();

    int fd_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t position_ = 0;
    std::uint64_t written_ = 0;  // by write(), at the end of the file
    std::uint64_t writeBackStart_ = 0;
    int error_ = 0;  // errno of the first failed write
};

}  // namespace release::zip
