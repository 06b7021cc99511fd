#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "logic/archive/entry.h"

namespace release::zip {

// Files are compressed in pieces of this size; a piece is the unit of work of a thread and of the
// memory held per piece in flight.
inline constexpr std::uint64_t kPieceSize = 4u << 20;
// A file cut into pieces costs, besides its compression, a walk through the compressed blocks of every
// piece but the last to join them (about an eighth of the compression's time). Files up to this size
// are therefore compressed whole by one thread, larger ones in as few pieces of at most this size, as long
// as enough other work follows them to keep the other threads busy meanwhile; the limit shrinks with
// more threads, so that memory stays bounded.
inline constexpr std::uint64_t kMaxWholeFile = 32u << 20;
inline constexpr std::uint64_t kWholeFilesMemory = 128u << 20;
// The memory of the work in flight stays under a budget of at least this much, of two pieces a thread
// and of three of the largest piece; with this many threads memory stays under 256 MB.
inline constexpr std::uint64_t kMinBudget = 32u << 20;
inline constexpr unsigned kMaxThreads = 8;

struct Piece {
    std::size_t entry = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool single = false;  // the whole file: may be stored when it does not shrink
    bool last = false;
};

struct PiecePlan {
    std::vector<Piece> pieces;  // in the order they are written
    std::uint64_t largestPiece = kPieceSize;
    std::uint64_t totalBytes = 0;  // of every file
};

// The compressing threads: as many as asked, or one per processor up to kMaxThreads.
unsigned ThreadCount(unsigned requested, unsigned processors);

// The size up to which a file is compressed whole by one thread.
std::uint64_t WholeFileLimit(unsigned threads);

// Cuts the files among the entries into pieces and sets each file's firstPiece and pieceCount.
PiecePlan PlanPieces(std::vector<Entry>& entries, unsigned threads);

// The bytes that the pieces in flight may hold, read or compressed.
std::uint64_t PoolBudget(unsigned threads, std::uint64_t largestPiece);

}  // namespace release::zip
