#include "logic/archive/piece_pool.h"

#include <cerrno>
#include <utility>

namespace release::zip {

namespace {

// Small files are handed out together, up to this many bytes, so that a bundle of thousands of tiny
// files costs a few hand-offs between the threads rather than one each.
constexpr std::uint64_t kBatchBytes = 1u << 20;
constexpr std::size_t kMaxBatch = 256;

}  // namespace

PiecePool::PiecePool(const std::vector<Entry>& entries, const std::vector<Piece>& pieces,
                     SameContent& sameContent, unsigned threads, int level, std::uint64_t budget)
    : entries_(entries),
      pieces_(pieces),
      sameContent_(sameContent),
      results_(pieces.size()),
      budget_(budget) {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this, level] { Work(level); });
}

PiecePool::~PiecePool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

PieceResult PiecePool::Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    awaited_ = index;
    ready_.wait(lock, [&] { return results_[index].has_value(); });
    awaited_ = kNothing;
    PieceResult result = std::move(*results_[index]);
    results_[index].reset();
    inFlightBytes_ -= Held(result);
    lock.unlock();
    room_.notify_one();
    return result;
}

// Under the lock: the next pieces for one thread, a batch of whole small files or one piece.
std::size_t PiecePool::TakeBatch() {
    std::uint64_t bytes = Cost(next_);
    std::size_t count = 1;
    if (pieces_[next_].single) {
        while (next_ + count < pieces_.size() && count < kMaxBatch && pieces_[next_ + count].single) {
            const std::uint64_t cost = Cost(next_ + count);
            if (bytes + cost > kBatchBytes || !HasRoom(bytes + cost)) break;
            bytes += cost;
            ++count;
        }
    }
    next_ += count;
    inFlightBytes_ += bytes;
    return count;
}

void PiecePool::Work(int level) {
    Compressor compressor(level);
    std::vector<PieceResult> done;
    for (;;) {
        std::size_t first = 0;
        std::size_t count = 0;
        bool moreRoom = false;
        {
            std::unique_lock lock(mutex_);
            room_.wait(lock, [&] { return stopping_ || next_ >= pieces_.size() || HasRoom(Cost(next_)); });
            if (stopping_ || next_ >= pieces_.size()) return;
            first = next_;
            count = TakeBatch();
            moreRoom = next_ < pieces_.size() && HasRoom(Cost(next_));
        }
        if (moreRoom) room_.notify_one();  // a thread that waited for room may take the next batch

        done.clear();
        for (std::size_t index = first; index < first + count; ++index) {
            const Piece& piece = pieces_[index];
            if (!compressor.Ready()) {
                done.emplace_back().error = {"cannot start the compressor", ENOMEM, {}};
            } else {
                done.push_back(CompressPiece(entries_[piece.entry], piece, compressor, sameContent_));
                compressor.Trim();
            }
            if (piece.single) sameContent_.GiveUp(piece.entry);  // when it failed before it was read
        }
        bool wakeWriter = false;
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < count; ++i) {
                inFlightBytes_ = inFlightBytes_ - Cost(first + i) + Held(done[i]);
                results_[first + i] = std::move(done[i]);
            }
            wakeWriter = awaited_ >= first && awaited_ < first + count;
            moreRoom = next_ < pieces_.size() && HasRoom(Cost(next_));
        }
        if (wakeWriter) ready_.notify_one();
        if (moreRoom) room_.notify_one();  // compressed results hold less than their input
    }
}

}  // namespace release::zip
