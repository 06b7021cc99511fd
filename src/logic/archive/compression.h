#pragma once

#include <libdeflate.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "logic/archive/entry.h"
#include "logic/archive/piece_plan.h"
#include "logic/archive/same_content.h"

namespace release::zip {

struct PieceResult {
    std::vector<std::uint8_t> data;
    std::uint64_t rawLength = 0;
    std::uint32_t crc = 0;
    bool stored = false;
    std::optional<std::size_t> copyOf;  // an earlier entry with the same content: no data of its own
    Failure error;
};

// A thread's compressors and buffers.
struct Compressor {
    explicit Compressor(int level)
        : deflater(libdeflate_alloc_compressor(level)), sampler(libdeflate_alloc_compressor(1)) {}
    ~Compressor() {
        if (deflater != nullptr) libdeflate_free_compressor(deflater);
        if (sampler != nullptr) libdeflate_free_compressor(sampler);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    bool Ready() const { return deflater != nullptr && sampler != nullptr; }

    // Buffers kept from piece to piece and not cleared again: filling fresh zeroed buffers for every
    // piece cost as much as reading it.
    std::uint8_t* Input(std::size_t size) {
        if (input_.size() < size) input_.resize(size);
        return input_.data();
    }
    std::uint8_t* Output(std::size_t size) { return Reserve(output_, outputSize_, size); }
    // The first bytes of the input as a result of their own: the buffer itself when it is not much
    // larger, which spares a copy of data that is stored as it is.
    std::vector<std::uint8_t> InputAsResult(std::size_t size) {
        if (input_.capacity() > 2 * size + (64u << 10)) return {input_.begin(), input_.begin() + size};
        input_.resize(size);
        return std::exchange(input_, {});
    }
    // Gives back what a whole large file needed, so that memory stays bounded by the usual pieces.
    void Trim() {
        if (input_.capacity() > kPieceSize) input_ = {};
        if (outputSize_ > 2 * kPieceSize) {
            output_.reset();
            outputSize_ = 0;
        }
    }

    libdeflate_compressor* deflater;
    libdeflate_compressor* sampler;  // the fastest level, for the samples

private:
    static std::uint8_t* Reserve(std::unique_ptr<std::uint8_t[]>& buffer, std::size_t& capacity,
                                 std::size_t size) {
        if (size > capacity || buffer == nullptr) {
            buffer.reset();
            buffer.reset(new std::uint8_t[std::max<std::size_t>(size, 1)]);
            capacity = size;
        }
        return buffer.get();
    }

    std::vector<std::uint8_t> input_;
    std::unique_ptr<std::uint8_t[]> output_;
    std::size_t outputSize_ = 0;
};

// True when samples of the file on disk do not shrink: a file of several pieces is then stored whole.
// False when it cannot be read.
bool FileLooksIncompressible(const Entry& entry, libdeflate_compressor* sampler);

// Reads the piece of the entry's file and compresses it, or stores it when it does not shrink. A whole
// file holding the same bytes as an earlier one comes back as a copy of it, without data.
PieceResult CompressPiece(const Entry& entry, const Piece& piece, Compressor& compressor,
                          SameContent& sameContent);

}  // namespace release::zip
