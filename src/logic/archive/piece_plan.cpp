#include "logic/archive/piece_plan.h"

#include <algorithm>

namespace release::zip {

unsigned ThreadCount(unsigned requested, unsigned processors) {
    return requested != 0 ? requested : std::clamp(processors, 1u, kMaxThreads);
}

std::uint64_t WholeFileLimit(unsigned threads) {
    return std::clamp(kWholeFilesMemory / threads, kPieceSize, kMaxWholeFile);
}

PiecePlan PlanPieces(std::vector<Entry>& entries, unsigned threads) {
    const std::uint64_t wholeFileLimit = WholeFileLimit(threads);
    PiecePlan plan;
    for (const Entry& entry : entries) plan.totalBytes += entry.size;

    std::uint64_t after = plan.totalBytes;  // the bytes of the files after this one
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (entry.kind != Kind::kFile) continue;
        after -= entry.size;
        // A file is cut into as few pieces as the limit allows, unless it is near the end, where large
        // pieces would leave the other threads idle while one compresses the last of them.
        std::uint64_t pieceSize = kPieceSize;
        if (after >= threads * entry.size) {
            const std::uint64_t count =
                std::max<std::uint64_t>(1, (entry.size + wholeFileLimit - 1) / wholeFileLimit);
            pieceSize = std::max<std::uint64_t>({1, kPieceSize, (entry.size + count - 1) / count});
        }
        plan.largestPiece = std::max(plan.largestPiece, std::min(pieceSize, entry.size));
        entry.firstPiece = plan.pieces.size();
        entry.pieceCount = std::max<std::uint64_t>(1, (entry.size + pieceSize - 1) / pieceSize);
        for (std::size_t p = 0; p < entry.pieceCount; ++p) {
            const std::uint64_t offset = p * pieceSize;
            plan.pieces.push_back({i, offset, std::min(pieceSize, entry.size - offset), entry.pieceCount == 1,
                                   p + 1 == entry.pieceCount});
        }
    }
    return plan;
}

std::uint64_t PoolBudget(unsigned threads, std::uint64_t largestPiece) {
    // Room for two threads to take pieces of the largest size while the results of the others wait
    // behind them.
    return std::max({kMinBudget, 2 * std::uint64_t{threads} * kPieceSize, 3 * largestPiece});
}

}  // namespace release::zip
