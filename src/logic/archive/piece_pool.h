#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "logic/archive/compression.h"
#include "logic/archive/entry.h"
#include "logic/archive/piece_plan.h"
#include "logic/archive/same_content.h"

namespace release::zip {

// Hands the pieces to the threads in order and keeps the memory of the work in flight (the input of the
// pieces taken by a thread, then their results until they are written) under a byte budget. Small files
// go out in batches. A thread wakes the writer only when it finishes the piece the writer waits for, and
// one waiting thread when its results leave room; the writer wakes one thread when it makes room.
class PiecePool {
public:
    PiecePool(const std::vector<Entry>& entries, const std::vector<Piece>& pieces, SameContent& sameContent,
              unsigned threads, int level, std::uint64_t budget);
    ~PiecePool();

    PiecePool(const PiecePool&) = delete;
    PiecePool& operator=(const PiecePool&) = delete;

    // Waits for the piece, in order of the pieces; the caller owns it from then on.
    PieceResult Take(std::size_t index);

private:
    static constexpr std::size_t kNothing = static_cast<std::size_t>(-1);

    // What a piece counts against the budget; an empty file costs a little too, for its bookkeeping.
    std::uint64_t Cost(std::size_t index) const { return pieces_[index].length + 64; }
    // What a compressed piece holds until it is written.
    static std::uint64_t Held(const PieceResult& result) { return result.data.capacity() + 64; }

    bool HasRoom(std::uint64_t extra) const {
        return inFlightBytes_ == 0 || inFlightBytes_ + extra <= budget_;
    }

    std::size_t TakeBatch();
    void Work(int level);

    const std::vector<Entry>& entries_;
    const std::vector<Piece>& pieces_;
    SameContent& sameContent_;
    std::vector<std::optional<PieceResult>> results_;
    const std::uint64_t budget_;
    std::size_t next_ = 0;
    std::uint64_t inFlightBytes_ = 0;
    std::size_t awaited_ = kNothing;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable room_;   // threads wait here for work within the budget
    std::condition_variable ready_;  // the writer waits here for the piece it needs
    std::vector<std::thread> workers_;
};

}  // namespace release::zip
