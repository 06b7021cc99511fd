/*
 * Tests how PlanPieces cuts the files of an entry list into pieces, and the sizing helpers
 * ThreadCount, WholeFileLimit and PoolBudget that set its limits. Each plan case builds entries
 * from a list of file sizes, calls PlanPieces once, and then walks the files in order. The files'
 * pieces are expected back to back in plan.pieces, each file's pieces covering it from offset zero
 * with no gaps. The second test checks the helpers against tables of expected values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "logic/archive/piece_plan.h"

namespace {

using release::zip::Entry;
using release::zip::Kind;

// 2^20 = 1,048,576, computed as a 32-bit unsigned shift and widened to 64 bits.
constexpr std::uint64_t kMiB = 1u << 20;

std::vector<std::uint64_t> Repeat(std::uint64_t length, std::size_t count) {
    return std::vector<std::uint64_t>(count, length);
}

// first is taken by value, so the caller's vector is left as it was.
std::vector<std::uint64_t> Join(std::vector<std::uint64_t> first, const std::vector<std::uint64_t>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// lengths[f] lists the expected pieces of sizes[f] in file order, and largestPiece is the expected
// plan.largestPiece.
struct PlanCase {
    std::string what;
    unsigned threads;
    std::vector<std::uint64_t> sizes;                 // of the files, in the order they are written
    std::vector<std::vector<std::uint64_t>> lengths;  // of each file's pieces
    std::uint64_t largestPiece;
};

TEST(PiecePlan, FilesAreWholeOrInAsFewPiecesAsTheLimitAllowsAndInSmallOnesNearTheEnd) {
    // Worked case: at 2 threads a file of 100 MiB + 1 is over the 32 MiB whole-file limit, so it
    // needs four pieces: 3 × (25 MiB + 1) + (25 MiB − 2) = 100 MiB + 1. The last 201 MiB file
    // becomes 50 pieces of 4 MiB plus one of 1 MiB.
    const std::vector<PlanCase> cases = {
        {"small files whole, an empty one too",
         2,
         {0, 1, 5000, 4 * kMiB},
         {{0}, {1}, {5000}, {4 * kMiB}},
         4 * kMiB},
        {"32 MiB whole with enough work after it; the last file in 4 MiB pieces",
         2,
         {32 * kMiB, 64 * kMiB},
         {{32 * kMiB}, Repeat(4 * kMiB, 16)},
         32 * kMiB},
        {"eight threads halve the limit",
         8,
         {32 * kMiB, 256 * kMiB},
         {Repeat(16 * kMiB, 2), Repeat(4 * kMiB, 64)},
         16 * kMiB},
        {"a large file in as few even pieces as the limit allows",
         2,
         {100 * kMiB + 1, 201 * kMiB},
         {Join(Repeat(25 * kMiB + 1, 3), {25 * kMiB - 2}), Join(Repeat(4 * kMiB, 50), {kMiB})},
         25 * kMiB + 1},
        {"too little work after a file: 4 MiB pieces",
         2,
         {10 * kMiB + 1, 10 * kMiB},
         {{4 * kMiB, 4 * kMiB, 2 * kMiB + 1}, {4 * kMiB, 4 * kMiB, 2 * kMiB}},
         4 * kMiB},
        {"one thread: whole up to 32 MiB",
         1,
         {33 * kMiB, 40 * kMiB},
         {Repeat(33 * kMiB / 2, 2), Repeat(4 * kMiB, 10)},
         33 * kMiB / 2},
    };
    for (const PlanCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Folders and links between the files get no pieces.
        std::vector<Entry> entries(1);
        entries[0].kind = Kind::kFolder;
        std::vector<std::size_t> files;
        std::uint64_t total = 0;
        for (const std::uint64_t size : test.sizes) {
            // The index is taken before emplace_back, so it is the new file's own position.
            files.push_back(entries.size());
            entries.emplace_back().size = size;
            entries.emplace_back().kind = Kind::kLink;
            total += size;
        }

        const release::zip::PiecePlan plan = release::zip::PlanPieces(entries, test.threads);

        EXPECT_EQ(plan.totalBytes, total);
        EXPECT_EQ(plan.largestPiece, test.largestPiece);
        // Running index into plan.pieces; each file's first piece must follow the previous file's
        // last piece.
        std::size_t next = 0;
        for (std::size_t f = 0; f < files.size(); ++f) {
            const Entry& file = entries[files[f]];
            const std::vector<std::uint64_t>& lengths = test.lengths[f];
            ASSERT_EQ(file.firstPiece, next) << "file " << f;
            ASSERT_EQ(file.pieceCount, lengths.size()) << "file " << f;
            std::uint64_t offset = 0;
            for (std::size_t p = 0; p < lengths.size(); ++p) {
                const release::zip::Piece& piece = plan.pieces[next + p];
                EXPECT_EQ(piece.entry, files[f]);
                EXPECT_EQ(piece.offset, offset) << "file " << f << " piece " << p;
                EXPECT_EQ(piece.length, lengths[p]) << "file " << f << " piece " << p;
                // An empty file still gets one piece of length 0 and counts as single.
                EXPECT_EQ(piece.single, lengths.size() == 1);
                EXPECT_EQ(piece.last, p + 1 == lengths.size());
                offset += piece.length;
            }
            next += lengths.size();
        }
        EXPECT_EQ(plan.pieces.size(), next);
        // Even indices hold the folder and the links, which must get no pieces.
        for (std::size_t i = 0; i < entries.size(); i += 2) {
            EXPECT_EQ(entries[i].pieceCount, 0u) << "entry " << i;
        }
    }
}

TEST(PiecePlan, ThreadsWholeFileLimitAndBudget) {
    EXPECT_EQ(release::zip::ThreadCount(0, 0), 1u);  // the processors unknown
    EXPECT_EQ(release::zip::ThreadCount(0, 2), 2u);
    EXPECT_EQ(release::zip::ThreadCount(0, 64), 8u);
    EXPECT_EQ(release::zip::ThreadCount(12, 2), 12u);  // as asked

    const struct {
        unsigned threads;
        std::uint64_t wholeFileLimit;
    } limits[] = {{1, 32 * kMiB}, {4, 32 * kMiB}, {5, 128 * kMiB / 5}, {8, 16 * kMiB}, {64, 4 * kMiB}};
    for (const auto& limit : limits) {
        EXPECT_EQ(release::zip::WholeFileLimit(limit.threads), limit.wholeFileLimit) << limit.threads;
    }

    // At least 32 MiB, two 4 MiB pieces a thread, three of the largest piece.
    const struct {
        unsigned threads;
        std::uint64_t largestPiece;
        std::uint64_t budget;
    } budgets[] = {{2, 4 * kMiB, 32 * kMiB},
                   {8, 4 * kMiB, 64 * kMiB},
                   {2, 32 * kMiB, 96 * kMiB},
                   {8, 16 * kMiB, 64 * kMiB},
                   {8, 25 * kMiB, 75 * kMiB}};
    // Worked case: 8 threads with a 25 MiB largest piece give max(32, 8 × 2 × 4 = 64, 3 × 25 = 75)
    // = 75 MiB.
    for (const auto& budget : budgets) {
        EXPECT_EQ(release::zip::PoolBudget(budget.threads, budget.largestPiece), budget.budget)
            << budget.threads << " threads, largest piece " << budget.largestPiece;
    }
}

}  // namespace
