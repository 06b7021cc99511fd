#include "logic/archive/compression.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "logic/archive/deflate_join.h"

namespace release::zip {

namespace {

// Data that does not shrink (pictures, archives) is stored rather than compressed. Whether it shrinks is
// tried on a few samples of this size before the whole is compressed.
constexpr std::size_t kSampleSize = 16u << 10;
constexpr std::size_t kSampleCount = 3;
constexpr std::size_t kMaxStoredBlock = 0xFFFF;

bool ReadFully(int fd, std::uint8_t* buffer, std::uint64_t length, std::uint64_t offset, std::uint64_t& got) {
    got = 0;
    while (got < length) {
        const ssize_t n = pread(fd, buffer + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;  // the file shrank meanwhile: the entry holds what was there
        got += static_cast<std::uint64_t>(n);
    }
    return true;
}

// True when samples from the start, the middle and the end of data of the given size all fail to shrink by
// 3 %: the data is most likely compressed already (pictures, archives, media). Data too small to sample is
// compressed and judged by the result.
template <typename ReadSample>
bool SamplesDoNotShrink(std::uint64_t size, libdeflate_compressor* sampler, ReadSample readSample) {
    if (size < kSampleCount * kSampleSize * 2) return false;
    // Not zero-filled: they are written before they are read.
    const auto sample = std::make_unique_for_overwrite<std::uint8_t[]>(kSampleSize);
    const auto packed = std::make_unique_for_overwrite<std::uint8_t[]>(kSampleSize);
    std::size_t packedTotal = 0;
    for (std::size_t i = 0; i < kSampleCount; ++i) {
        const std::uint64_t start = (size - kSampleSize) * i / (kSampleCount - 1);
        if (!readSample(start, sample.get())) return false;
        const std::size_t packedSize =
            libdeflate_deflate_compress(sampler, sample.get(), kSampleSize, packed.get(), kSampleSize);
        packedTotal += packedSize == 0 ? kSampleSize : packedSize;  // 0: it did not even fit in its own size
        // Settled once even samples that do not shrink at all could not bring the total to the limit.
        if ((packedTotal + (kSampleCount - 1 - i) * kSampleSize) * 100 < kSampleCount * kSampleSize * 97) {
            return false;
        }
    }
    return packedTotal * 100 >= kSampleCount * kSampleSize * 97;
}

bool LooksIncompressible(const std::uint8_t* raw, std::size_t size, Compressor& compressor) {
    return SamplesDoNotShrink(size, compressor.sampler, [&](std::uint64_t start, std::uint8_t* sample) {
        std::memcpy(sample, raw + start, kSampleSize);
        return true;
    });
}

// The data as DEFLATE stored blocks, the last one marked final when the piece ends its file. Stored
// blocks start and end on byte boundaries, so pieces made this way join their neighbours as they are.
std::vector<std::uint8_t> StoredBlocks(const std::uint8_t* raw, std::size_t size, bool final) {
    std::vector<std::uint8_t> blocks;
    blocks.reserve(size + (size / kMaxStoredBlock + 1) * 5);
    std::size_t done = 0;
    do {
        const std::size_t length = std::min(kMaxStoredBlock, size - done);
        const bool last = done + length == size;
        blocks.push_back(final && last ? 1 : 0);  // BFINAL, BTYPE 00, then padding to the byte
        blocks.push_back(static_cast<std::uint8_t>(length));
        blocks.push_back(static_cast<std::uint8_t>(length >> 8));
        blocks.push_back(static_cast<std::uint8_t>(~length));
        blocks.push_back(static_cast<std::uint8_t>(~length >> 8));
        blocks.insert(blocks.end(), raw + done, raw + done + length);
        done += length;
    } while (done < size);
    return blocks;
}

}  // namespace

bool FileLooksIncompressible(const Entry& entry, libdeflate_compressor* sampler) {
    const int fd = open(entry.source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool incompressible =
        SamplesDoNotShrink(entry.size, sampler, [fd](std::uint64_t start, std::uint8_t* sample) {
            std::uint64_t got = 0;
            return ReadFully(fd, sample, kSampleSize, start, got) && got == kSampleSize;
        });
    close(fd);
    return incompressible;
}

PieceResult CompressPiece(const Entry& entry, const Piece& piece, Compressor& compressor,
                          SameContent& sameContent) {
    PieceResult result;
    const int fd = open(entry.source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        result.error = Failure::Errno("cannot read", entry.source, errno);
        return result;
    }
    std::uint8_t* raw = compressor.Input(piece.length);
    std::uint64_t got = 0;
    const bool read = ReadFully(fd, raw, piece.length, piece.offset, got);
    const int readError = errno;
    close(fd);
    if (!read) {
        result.error = Failure::Errno("cannot read", entry.source, readError);
        return result;
    }
    const std::size_t size = got;
    result.rawLength = got;
    result.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, raw, size));
    if (piece.single) {
        result.copyOf = sameContent.EarlierCopy(piece.entry, result.crc, raw, size);
        if (result.copyOf) return result;
    }
    const auto store = [&] {
        result.stored = true;
        result.data = compressor.InputAsResult(size);
    };

    if (entry.stored) {
        store();
        return result;
    }

    if (piece.single) {
        // Kept only when it shrinks; an empty file is simply stored.
        if (size == 0 || LooksIncompressible(raw, size, compressor)) {
            store();
            return result;
        }
        std::uint8_t* packed = compressor.Output(size - 1);
        const std::size_t packedSize =
            libdeflate_deflate_compress(compressor.deflater, raw, size, packed, size - 1);
        if (packedSize == 0) {
            store();
        } else {
            result.data.assign(packed, packed + packedSize);
        }
        return result;
    }

    if (LooksIncompressible(raw, size, compressor)) {
        result.data = StoredBlocks(raw, size, piece.last);
        return result;
    }
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor.deflater, size);
    std::uint8_t* packed = compressor.Output(bound);
    const std::size_t packedSize = libdeflate_deflate_compress(compressor.deflater, raw, size, packed, bound);
    if (packedSize == 0) {
        result.error = {"cannot compress " + entry.source, 0, entry.source};
        return result;
    }
    if (packedSize >= size) {  // the samples missed it: the piece does not shrink
        result.data = StoredBlocks(raw, size, piece.last);
        return result;
    }
    result.data.reserve(packedSize + 8);  // room for the end that joins the next piece
    result.data.assign(packed, packed + packedSize);
    if (!piece.last && !MakeNonFinal(result.data)) {
        result.error = {"cannot compress " + entry.source, 0, entry.source};
        result.data = {};
    }
    return result;
}

}  // namespace release::zip
