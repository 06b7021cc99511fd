/*
 * Walks a DEFLATE stream block by block without producing any output, decoding only enough of each
 * block's codes to find where the block ends. MakeNonFinal uses this to clear the final flag of
 * the last block and to close the stream with an empty stored block. BitReader supplies bits least
 * significant first from a 64-bit buffer, and HuffmanTable turns code lengths into a flat lookup
 * table. For each block, ReadDynamicTables or BuildFixedTables fills three shared tables, then
 * SkipCodedData consumes the block's symbols. FindLastBlock drives this loop and reports two bit
 * positions, which MakeNonFinal edits in place.
 */
#include "logic/archive/deflate_join.h"

#include <array>
#include <bit>
#include <cstring>

namespace release {

namespace {

// These give the count of extra bits per symbol. Length symbols 257 to 285 are indexed from 0 and
// distance symbols from 0 to 29. kCodeLengthOrder is the order in which a dynamic header lists the
// lengths of the 19 code length symbols.
constexpr std::uint8_t kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint8_t kDistanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// Reads the stream from its least significant bit on; past its end it reads zero bits and notes it.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The fast path loads eight bytes at once but advances position_ only by the whole bytes that
    // fit above count_, so count_ ends between 56 and 63. The partly loaded byte is loaded again
    // by the next refill with the same values, which the OR leaves unchanged. Example: count_ 10
    // advances 6 bytes and gives count_ 58.
    void Refill() {
        if (position_ + 8 <= size_) {
            std::uint64_t word;
            std::memcpy(&word, data_ + position_, 8);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
            bits_ |= word << count_;
            position_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        // Near the end, bytes come one at a time. position_ also advances past size_ for each zero
        // byte of padding, so that BitPosition stays exact.
        while (count_ <= 56) {
            if (position_ < size_) {
                bits_ |= static_cast<std::uint64_t>(data_[position_]) << count_;
            } else {
                overrun_ = true;
            }
            ++position_;
            count_ += 8;
        }
    }

    std::uint32_t Peek(unsigned n) const { return static_cast<std::uint32_t>(bits_ & ((1ull << n) - 1)); }
    void Skip(unsigned n) {
        bits_ >>= n;
        count_ -= n;
    }
    std::uint32_t Take(unsigned n) {
        const std::uint32_t value = Peek(n);
        Skip(n);
        return value;
    }

    // Bits consumed so far: bytes counted in position_ minus the bits still buffered and unused.
    std::uint64_t BitPosition() const { return position_ * 8 - count_; }

    // For stored blocks: to the next byte boundary, then whole bytes.
    void AlignToByte() {
        // Rounds up to whole bytes. The buffered bits that were read ahead are dropped, and the
        // next Refill rereads them from position_.
        const std::uint64_t aligned = (BitPosition() + 7) / 8;
        position_ = aligned;
        bits_ = 0;
        count_ = 0;
    }
    // A stored block's length, its complement and its bytes.
    bool SkipStoredData() {
        if (position_ + 4 > size_) return false;
        const unsigned length = data_[position_] | (data_[position_ + 1] << 8);
        const unsigned complement = data_[position_ + 2] | (data_[position_ + 3] << 8);
        position_ += 4;
        // LEN must be the ones' complement of NLEN, and the data must fit inside the buffer.
        if ((length ^ 0xFFFFu) != complement || position_ + length > size_) return false;
        position_ += length;
        return true;
    }

    // overrun_ alone only means that zero padding was buffered. This counts as an overrun only
    // once bits past the real end have been consumed.
    bool Overrun() const { return overrun_ && BitPosition() > size_ * 8; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    std::uint64_t bits_ = 0;
    unsigned count_ = 0;
    bool overrun_ = false;
};

// A decoding table indexed by the next bits of the stream: entry = symbol << 4 | code length, 0 for
// bit patterns that no code starts with.
class HuffmanTable {
public:
    // Builds canonical codes: codes of one length are consecutive, shorter codes come first, and
    // symbols within a length are numbered in order. Example: lengths 1, 2, 2 for A, B, C give the
    // codes 0, 10, 11. Incomplete sets are accepted; their unused patterns stay 0 and fail in
    // Decode.
    bool Build(const std::uint8_t* lengths, unsigned symbols) {
        unsigned counts[16] = {};
        maxLength_ = 0;
        for (unsigned s = 0; s < symbols; ++s) {
            ++counts[lengths[s]];
            if (lengths[s] > maxLength_) maxLength_ = lengths[s];
        }
        if (maxLength_ == 0) maxLength_ = 1;  // no codes at all: every lookup fails
        counts[0] = 0;
        // left counts the code patterns still free at each length. Going negative means there are
        // more codes than patterns.
        int left = 1;
        for (unsigned length = 1; length <= 15; ++length) {
            left = left * 2 - static_cast<int>(counts[length]);
            if (left < 0) return false;  // over-subscribed
        }
        unsigned next[16] = {};
        for (unsigned length = 1, code = 0; length <= 15; ++length) {
            // The first code of each length follows the last code of the length before, shifted
            // left by one bit.
            code = (code + counts[length - 1]) << 1;
            next[length] = code;
        }
        const unsigned size = 1u << maxLength_;
        // Only the part that Decode can index with this maxLength_ is cleared; entries past it are
        // never read.
        std::memset(entries_.data(), 0, size * sizeof(entries_[0]));
        for (unsigned s = 0; s < symbols; ++s) {
            const unsigned length = lengths[s];
            if (length == 0) continue;
            const unsigned code = next[length]++;
            unsigned reversed = 0;
            // Codes are sent most significant bit first, but the reader delivers bits least
            // significant first, so each code is reversed to match Peek. In the example, B's code
            // 10 becomes 01, which is index 1.
            for (unsigned i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
            const auto entry = static_cast<std::uint16_t>((s << 4) | length);
            // Every index whose low bits equal the reversed code gets the entry, whatever the
            // longer tail holds. With maxLength_ 2, A (code 0, length 1) fills indices 0 and 2,
            // and C fills index 3.
            for (unsigned i = reversed; i < size; i += 1u << length) entries_[i] = entry;
        }
        return true;
    }

    // The next symbol, or -1 when the bits start no code.
    int Decode(BitReader& reader) const {
        const std::uint16_t entry = entries_[reader.Peek(maxLength_)];
        if (entry == 0) return -1;
        reader.Skip(entry & 15);
        return entry >> 4;
    }

private:
    // Sized for the longest code, 15 bits: 64 KiB per table.
    std::array<std::uint16_t, 1u << 15> entries_{};
    unsigned maxLength_ = 1;
};

// Consumes the symbols of one compressed block up to its end code. It returns true only when the
// end code was reached, and the reader is written back in every case. Only the counts of extra
// bits matter here, not their values, since no output is made.
bool SkipCodedData(BitReader& stream, const HuffmanTable& literals, const HuffmanTable& distances) {
    BitReader reader = stream;  // a local copy stays in registers in this hot loop
    bool ended = false;
    for (;;) {
        reader.Refill();  // room for a length code, its extra bits, a distance code and its extra bits
        const int symbol = literals.Decode(reader);
        if (symbol < 256) {
            // Past the end the reader yields zero bits, which may well decode as literals forever.
            if (symbol < 0 || reader.Overrun()) break;
            continue;
        }
        if (symbol == 256) {
            ended = true;
            break;
        }
        const int length = symbol - 257;
        // Symbols 286 and 287 can only appear with the fixed table and are not valid lengths.
        if (length >= 29) break;
        reader.Skip(kLengthExtraBits[length]);
        const int distance = distances.Decode(reader);
        // Fixed distance patterns 30 and 31 have no table entry, so they already decode as -1.
        if (distance < 0 || distance >= 30) break;
        reader.Skip(kDistanceExtraBits[distance]);
        if (reader.Overrun()) break;
    }
    stream = reader;
    return ended;
}

struct Tables {
    HuffmanTable literals;
    HuffmanTable distances;
    HuffmanTable codeLengths;
};

// Reads a dynamic block's header: the counts, then the lengths of the code length code, then the
// literal and distance lengths coded with it as one sequence that repeat codes may cross. One
// Refill per step covers the largest step, a 7-bit code with 7 extra bits.
bool ReadDynamicTables(BitReader& reader, Tables& tables) {
    reader.Refill();
    const unsigned literalCount = reader.Take(5) + 257;
    const unsigned distanceCount = reader.Take(5) + 1;
    const unsigned codeLengthCount = reader.Take(4) + 4;
    // Five bits allow up to 288 literal codes and 32 distance codes, but valid streams use at most
    // 286 and 30.
    if (literalCount > 286 || distanceCount > 30) return false;
    std::uint8_t codeLengthLengths[19] = {};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        reader.Refill();
        codeLengthLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(reader.Take(3));
    }
    if (!tables.codeLengths.Build(codeLengthLengths, 19)) return false;
    std::uint8_t lengths[286 + 30] = {};
    unsigned filled = 0;
    while (filled < literalCount + distanceCount) {
        reader.Refill();
        const int symbol = tables.codeLengths.Decode(reader);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[filled++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat = 0;
        // Code 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18 writes
        // 11 to 138 zeros.
        if (symbol == 16) {
            if (filled == 0) return false;
            value = lengths[filled - 1];
            repeat = 3 + reader.Take(2);
        } else if (symbol == 17) {
            repeat = 3 + reader.Take(3);
        } else {
            repeat = 11 + reader.Take(7);
        }
        if (filled + repeat > literalCount + distanceCount) return false;
        while (repeat-- > 0) lengths[filled++] = value;
    }
    if (lengths[256] == 0) return false;  // a block needs its end code
    return tables.literals.Build(lengths, literalCount) &&
           tables.distances.Build(lengths + literalCount, distanceCount) && !reader.Overrun();
}

// Builds the fixed code of block type 1. It is rebuilt for each such block because the tables are
// shared with dynamic blocks.
bool BuildFixedTables(Tables& tables) {
    std::uint8_t lengths[288];
    for (unsigned s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::uint8_t distances[30];
    std::memset(distances, 5, sizeof distances);
    return tables.literals.Build(lengths, 288) && tables.distances.Build(distances, 30);
}

// The bit positions of the last block's header and of the stream's end.
bool FindLastBlock(const std::vector<std::uint8_t>& stream, std::uint64_t& lastHeader, std::uint64_t& end) {
    // The three 64 KiB tables are kept per thread and reused across calls. This keeps them off the
    // stack and unshared between threads.
    static thread_local Tables tables;
    BitReader reader(stream.data(), stream.size());
    for (;;) {
        reader.Refill();
        // Bit position of BFINAL, the first header bit, which MakeNonFinal clears.
        const std::uint64_t header = reader.BitPosition();
        const bool final = reader.Take(1) != 0;
        const unsigned type = reader.Take(2);
        if (type == 0) {
            reader.AlignToByte();
            if (!reader.SkipStoredData()) return false;
        } else if (type == 1 || type == 2) {
            if (!(type == 1 ? BuildFixedTables(tables) : ReadDynamicTables(reader, tables))) return false;
            if (!SkipCodedData(reader, tables.literals, tables.distances)) return false;
        } else {
            return false;
        }
        if (reader.Overrun()) return false;
        if (final) {
            lastHeader = header;
            // Bytes after the last block fall outside end, and MakeNonFinal cuts them.
            end = reader.BitPosition();
            return end <= stream.size() * 8;
        }
    }
}

}  // namespace

bool MakeNonFinal(std::vector<std::uint8_t>& stream) {
    std::uint64_t lastHeader = 0;
    std::uint64_t end = 0;
    if (!FindLastBlock(stream, lastHeader, end)) return false;
    // Bits are numbered from the least significant bit of each byte, matching BitReader.
    stream[lastHeader / 8] &= static_cast<std::uint8_t>(~(1u << (lastHeader % 8)));
    std::size_t length = end / 8;
    const unsigned bitInByte = end % 8;
    if (bitInByte != 0) {
        // Clears the unused high bits of the last byte, where the empty block's header goes.
        stream[length] &= static_cast<std::uint8_t>((1u << bitInByte) - 1);
        ++length;
    }
    stream.resize(length);
    // The three header bits of the empty stored block go into the free bits of the last byte when
    // they fit; its length and the length's complement follow on the byte boundary.
    if (bitInByte == 0 || bitInByte > 5) stream.push_back(0);
    // LEN 0 followed by its complement, both little-endian.
    const std::uint8_t emptyStoredBlock[] = {0x00, 0x00, 0xFF, 0xFF};
    stream.insert(stream.end(), std::begin(emptyStoredBlock), std::end(emptyStoredBlock));
    return true;
}

}  // namespace release
