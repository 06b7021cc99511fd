#include "logic/archive/zip_archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "logic/archive/deflate_join.h"
#include "logic/archive/same_content.h"

namespace release {

namespace {

// Files are compressed in pieces of this size; a piece is the unit of work of a thread and of the
// memory held per piece in flight.
constexpr std::uint64_t kPieceSize = 4u << 20;
// A file cut into pieces costs, besides its compression, a walk through the compressed blocks of every
// piece but the last to join them (about an eighth of the compression's time). Files up to this size
// are therefore compressed whole by one thread, larger ones in as few pieces of at most this size, as long
// as enough other work follows them to keep the other threads busy meanwhile; the limit shrinks with
// more threads, so that memory stays bounded.
constexpr std::uint64_t kMaxWholeFile = 32u << 20;
constexpr std::uint64_t kWholeFilesMemory = 128u << 20;
// The memory of the work in flight stays under a budget of at least this much, of two pieces a thread
// and of three of the largest piece; with this many threads memory stays under 256 MB.
constexpr std::uint64_t kMinBudget = 32u << 20;
constexpr unsigned kMaxThreads = 8;
// Small files are handed out together, up to this many bytes, so that a bundle of thousands of tiny
// files costs a few hand-offs between the threads rather than one each.
constexpr std::uint64_t kBatchBytes = 1u << 20;
constexpr std::size_t kMaxBatch = 256;
// Data that does not shrink (pictures, archives) is stored rather than compressed. Whether it shrinks is
// tried on a few samples of this size before the whole is compressed.
constexpr std::size_t kSampleSize = 16u << 10;
constexpr std::size_t kSampleCount = 3;
constexpr std::size_t kMaxStoredBlock = 0xFFFF;
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
// Beyond this the compressed size of a file might pass 4 GiB: its local header gets ZIP64 sizes.
constexpr std::uint64_t kLocalZip64Threshold = 0xF0000000u;

constexpr std::uint16_t kFlagUtf8Names = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 63;  // Unix host: the modes travel with the entries

std::string ErrnoText(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// What went wrong, with the system's code and the file concerned, so that the caller can tell a full
// disk from a file it may not read.
struct Failure {
    std::string text;
    int number = 0;
    std::string path;

    bool Failed() const { return !text.empty(); }
    static Failure Errno(const std::string& what, const std::string& path, int error) {
        return {ErrnoText(what, path, error), error, path};
    }
};

bool IsUtf8(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

enum class Kind { kFolder, kFile, kLink };

struct Entry {
    std::string name;    // in the archive, "/" separated, a folder's name ending with "/"
    std::string source;  // on disk
    Kind kind = Kind::kFile;
    mode_t mode = 0;
    std::int64_t mtime = 0;
    std::uint64_t size = 0;
    std::string linkTarget;
    bool utf8Name = true;
    std::size_t firstPiece = 0;
    std::size_t pieceCount = 0;
    bool stored = false;  // a file of several pieces whose samples do not shrink
    // Filled while writing.
    std::uint16_t method = kMethodStored;
    std::uint16_t versionNeeded = 10;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t offset = 0;
    std::uint64_t dataOffset = 0;  // of a file written whole, for later copies of its content
};

struct Piece {
    std::size_t entry = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool single = false;  // the whole file: may be stored when it does not shrink
    bool last = false;
    bool stored = false;  // a piece of a file that is stored whole: read and checked, not compressed
};

struct PieceResult {
    std::vector<std::uint8_t> data;
    std::uint64_t rawLength = 0;
    std::uint32_t crc = 0;
    bool stored = false;
    std::optional<std::size_t> copyOf;  // an earlier entry with the same content: no data of its own
    Failure error;
};

// --- Collecting the entries ---

struct Collection {
    std::vector<Entry> entries;
    std::vector<std::string> skipped;
    std::vector<std::string> rawNames;
};

bool Collect(const std::string& path, const std::string& name, bool top, Collection& collection,
             Failure& error) {
    std::vector<Entry>& entries = collection.entries;
    struct stat info {};
    // The top folder itself is followed when it is a link, as a bundle chosen through a link would be.
    if ((top ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) {
        error = Failure::Errno("cannot read", path, errno);
        return false;
    }
    Entry entry;
    entry.name = name;
    entry.source = path;
    entry.mode = info.st_mode;
    entry.mtime = info.st_mtim.tv_sec;
    entry.utf8Name = IsUtf8(name);
    if (!entry.utf8Name) collection.rawNames.push_back(path);
    if (S_ISLNK(info.st_mode)) {
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        for (;;) {
            const ssize_t length = readlink(path.c_str(), target.data(), target.size());
            if (length < 0) {
                error = Failure::Errno("cannot read the link", path, errno);
                return false;
            }
            if (static_cast<std::size_t>(length) < target.size()) {
                target.resize(static_cast<std::size_t>(length));
                break;
            }
            target.resize(target.size() * 2);
        }
        entry.kind = Kind::kLink;
        entry.linkTarget = std::move(target);
        entries.push_back(std::move(entry));
        return true;
    }
    if (S_ISREG(info.st_mode)) {
        entry.kind = Kind::kFile;
        entry.size = static_cast<std::uint64_t>(info.st_size);
        entries.push_back(std::move(entry));
        return true;
    }
    if (!S_ISDIR(info.st_mode)) {  // sockets, pipes, devices: nothing an archive can hold
        if (!entry.utf8Name) collection.rawNames.pop_back();
        collection.skipped.push_back(path);
        return true;
    }

    entry.kind = Kind::kFolder;
    entry.name += '/';
    const std::string folderName = entry.name;
    entries.push_back(std::move(entry));

    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        error = Failure::Errno("cannot read the folder", path, errno);
        return false;
    }
    std::vector<std::string> children;
    errno = 0;
    while (const dirent* item = readdir(folder)) {
        const std::string child = item->d_name;
        if (child != "." && child != "..") children.push_back(child);
    }
    const int readError = errno;
    closedir(folder);
    if (readError != 0) {
        error = Failure::Errno("cannot read the folder", path, readError);
        return false;
    }
    std::sort(children.begin(), children.end());
    for (const std::string& child : children) {
        if (!Collect(path + "/" + child, folderName + child, false, collection, error)) return false;
    }
    return true;
}

// --- Compression ---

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

// The same judgement for a file on disk, before it is cut into pieces; false when it cannot be read.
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

    if (piece.stored) {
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

// Hands the pieces to the threads in order and keeps the memory of the work in flight (the input of the
// pieces taken by a thread, then their results until they are written) under a byte budget. Small files
// go out in batches. A thread wakes the writer only when it finishes the piece the writer waits for, and
// one waiting thread when its results leave room; the writer wakes one thread when it makes room.
class PiecePool {
public:
    PiecePool(const std::vector<Entry>& entries, const std::vector<Piece>& pieces, SameContent& sameContent,
              unsigned threads, int level, std::uint64_t largestPiece)
        : entries_(entries),
          pieces_(pieces),
          sameContent_(sameContent),
          results_(pieces.size()),
          // Room for two threads to take pieces of the largest size while the results of the others wait
          // behind them.
          budget_(std::max({kMinBudget, 2 * std::uint64_t{threads} * kPieceSize, 3 * largestPiece})) {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this, level] { Work(level); });
    }

    ~PiecePool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        room_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    PiecePool(const PiecePool&) = delete;
    PiecePool& operator=(const PiecePool&) = delete;

    // Waits for the piece, in order of the pieces; the caller owns it from then on.
    PieceResult Take(std::size_t index) {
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

private:
    static constexpr std::size_t kNothing = static_cast<std::size_t>(-1);

    // What a piece counts against the budget; an empty file costs a little too, for its bookkeeping.
    std::uint64_t Cost(std::size_t index) const { return pieces_[index].length + 64; }
    // What a compressed piece holds until it is written.
    static std::uint64_t Held(const PieceResult& result) { return result.data.capacity() + 64; }

    bool HasRoom(std::uint64_t extra) const {
        return inFlightBytes_ == 0 || inFlightBytes_ + extra <= budget_;
    }

    // Under the lock: the next pieces for one thread, a batch of whole small files or one piece.
    std::size_t TakeBatch() {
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

    void Work(int level) {
        Compressor compressor(level);
        std::vector<PieceResult> done;
        for (;;) {
            std::size_t first = 0;
            std::size_t count = 0;
            bool moreRoom = false;
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock,
                           [&] { return stopping_ || next_ >= pieces_.size() || HasRoom(Cost(next_)); });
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

// --- Writing ---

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
    void Patch(std::uint64_t offset, const std::vector<std::uint8_t>& data) {
        Flush();
        if (error_ != 0) return;
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n =
                pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

    // Writes again bytes already written, from an absolute offset: the data of an earlier entry.
    void PutCopyOf(std::uint64_t offset, std::uint64_t length) {
        Flush();
        const std::size_t chunkSize = std::min<std::uint64_t>(length, kBufferSize);
        const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(chunkSize);
        while (length > 0 && error_ == 0) {
            const ssize_t n = pread(fd_, chunk.get(), std::min<std::uint64_t>(length, chunkSize),
                                    static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return;
            }
            WriteAll(chunk.get(), static_cast<std::size_t>(n));
            position_ += static_cast<std::uint64_t>(n);
            offset += static_cast<std::uint64_t>(n);
            length -= static_cast<std::uint64_t>(n);
        }
    }

    std::uint64_t Position() const { return position_; }
    int Error() const { return error_; }

private:
    static constexpr std::size_t kBufferSize = 1u << 20;

    void WriteAll(const std::uint8_t* data, std::size_t length) {
        while (length > 0 && error_ == 0) {
            const ssize_t n = write(fd_, data, length);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                return;
            }
            data += n;
            length -= static_cast<std::size_t>(n);
            written_ += static_cast<std::uint64_t>(n);
        }
        StartWriteBack();
    }

    // The archive is synced to disk before it takes its name. Starting the disk's work on what is
    // written as it goes leaves that last sync little to wait for.
    void StartWriteBack() {
#ifdef SYNC_FILE_RANGE_WRITE
        if (written_ - writeBackStart_ < kWriteBackStep) return;
        sync_file_range(fd_, static_cast<off_t>(writeBackStart_),
                        static_cast<off_t>(written_ - writeBackStart_),
                        SYNC_FILE_RANGE_WRITE);  // only a head start: a failure shows in the final sync
        writeBackStart_ = written_;
#endif
    }

    static constexpr std::uint64_t kWriteBackStep = 8u << 20;

    int fd_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t position_ = 0;
    std::uint64_t written_ = 0;  // by write(), at the end of the file
    std::uint64_t writeBackStart_ = 0;
    int error_ = 0;  // errno of the first failed write
};

class Bytes {
public:
    Bytes& U8(std::uint32_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    Bytes& U16(std::uint32_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    Bytes& U32(std::uint32_t value) {
        U16(value & 0xFFFF);
        return U16(value >> 16);
    }
    Bytes& U64(std::uint64_t value) {
        U32(static_cast<std::uint32_t>(value));
        return U32(static_cast<std::uint32_t>(value >> 32));
    }
    Bytes& Text(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Append(const Bytes& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Data() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// MS-DOS date and time, local and to two seconds, as every reader expects them beside the exact
// UTC time of the "UT" extra field.
std::uint32_t DosTime(std::int64_t unixTime) {
    const std::time_t seconds = static_cast<std::time_t>(unixTime);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year < 80) return (1 << 21) | (1 << 16);
    if (local.tm_year > 207) return (((127u << 9) | (12u << 5) | 31u) << 16) | (23u << 11) | (59u << 5) | 29u;
    const std::uint32_t date =
        static_cast<std::uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const std::uint32_t time =
        static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return (date << 16) | time;
}

// The "UT" extra field: the modification time in UTC seconds.
Bytes TimeExtra(std::int64_t unixTime) {
    const auto seconds = static_cast<std::int32_t>(std::clamp<std::int64_t>(unixTime, INT32_MIN, INT32_MAX));
    Bytes extra;
    extra.U16(0x5455).U16(5).U8(1).U32(static_cast<std::uint32_t>(seconds));
    return extra;
}

std::uint32_t ExternalAttributes(const Entry& entry) {
    std::uint32_t type = S_IFREG;
    if (entry.kind == Kind::kFolder) type = S_IFDIR;
    if (entry.kind == Kind::kLink) type = S_IFLNK;
    std::uint32_t attributes = (type | (entry.mode & 07777)) << 16;
    if (entry.kind == Kind::kFolder) attributes |= 0x10;  // the MS-DOS folder bit
    return attributes;
}

Bytes LocalHeader(const Entry& entry, bool zip64Sizes) {
    Bytes extra;
    if (zip64Sizes) extra.U16(0x0001).U16(16).U64(entry.uncompressedSize).U64(entry.compressedSize);
    extra.Append(TimeExtra(entry.mtime));
    Bytes header;
    header.U32(0x04034b50)
        .U16(entry.versionNeeded)
        .U16(entry.utf8Name ? kFlagUtf8Names : 0)
        .U16(entry.method)
        .U32(DosTime(entry.mtime))
        .U32(entry.crc)
        .U32(zip64Sizes ? kMax32 : static_cast<std::uint32_t>(entry.compressedSize))
        .U32(zip64Sizes ? kMax32 : static_cast<std::uint32_t>(entry.uncompressedSize))
        .U16(static_cast<std::uint32_t>(entry.name.size()))
        .U16(static_cast<std::uint32_t>(extra.Size()))
        .Text(entry.name)
        .Append(extra);
    return header;
}

Bytes CentralHeader(const Entry& entry) {
    const bool bigUncompressed = entry.uncompressedSize >= kMax32;
    const bool bigCompressed = entry.compressedSize >= kMax32;
    const bool bigOffset = entry.offset >= kMax32;
    Bytes zip64;
    if (bigUncompressed) zip64.U64(entry.uncompressedSize);
    if (bigCompressed) zip64.U64(entry.compressedSize);
    if (bigOffset) zip64.U64(entry.offset);
    Bytes extra;
    if (zip64.Size() > 0) extra.U16(0x0001).U16(static_cast<std::uint32_t>(zip64.Size())).Append(zip64);
    extra.Append(TimeExtra(entry.mtime));
    Bytes header;
    header.U32(0x02014b50)
        .U16(kVersionMadeBy)
        .U16(entry.versionNeeded)
        .U16(entry.utf8Name ? kFlagUtf8Names : 0)
        .U16(entry.method)
        .U32(DosTime(entry.mtime))
        .U32(entry.crc)
        .U32(bigCompressed ? kMax32 : static_cast<std::uint32_t>(entry.compressedSize))
        .U32(bigUncompressed ? kMax32 : static_cast<std::uint32_t>(entry.uncompressedSize))
        .U16(static_cast<std::uint32_t>(entry.name.size()))
        .U16(static_cast<std::uint32_t>(extra.Size()))
        .U16(0)  // comment
        .U16(0)  // disk
        .U16(0)  // internal attributes
        .U32(ExternalAttributes(entry))
        .U32(bigOffset ? kMax32 : static_cast<std::uint32_t>(entry.offset))
        .Text(entry.name)
        .Append(extra);
    return header;
}

Bytes EndOfCentralDirectory(std::uint64_t count, std::uint64_t directoryOffset, std::uint64_t directorySize) {
    Bytes end;
    const bool zip64 = count >= 0xFFFF || directoryOffset >= kMax32 || directorySize >= kMax32;
    if (zip64) {
        const std::uint64_t recordOffset = directoryOffset + directorySize;
        end.U32(0x06064b50)
            .U64(44)
            .U16(kVersionMadeBy)
            .U16(45)
            .U32(0)
            .U32(0)
            .U64(count)
            .U64(count)
            .U64(directorySize)
            .U64(directoryOffset);
        end.U32(0x07064b50).U32(0).U64(recordOffset).U32(1);
    }
    end.U32(0x06054b50)
        .U16(0)
        .U16(0)
        .U16(count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count))
        .U16(count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count))
        .U32(directorySize >= kMax32 ? kMax32 : static_cast<std::uint32_t>(directorySize))
        .U32(directoryOffset >= kMax32 ? kMax32 : static_cast<std::uint32_t>(directoryOffset))
        .U16(0);
    return end;
}

// Fails with the system's code of a failed write, or with the piece's own failure.
Failure WriteEntries(std::vector<Entry>& entries, PiecePool& pool, Output& out, ArchiveProgress* progress,
                     ArchiveResult& result) {
    for (Entry& entry : entries) {
        entry.offset = out.Position();
        if (entry.kind == Kind::kFolder) {
            entry.versionNeeded = entry.offset >= kMax32 ? 45 : 20;
            out.Put(LocalHeader(entry, false).Data());
            continue;
        }
        if (entry.kind == Kind::kLink) {
            entry.versionNeeded = entry.offset >= kMax32 ? 45 : 10;
            entry.crc = static_cast<std::uint32_t>(
                libdeflate_crc32(0, entry.linkTarget.data(), entry.linkTarget.size()));
            entry.compressedSize = entry.uncompressedSize = entry.linkTarget.size();
            out.Put(LocalHeader(entry, false).Data());
            out.Put(entry.linkTarget.data(), entry.linkTarget.size());
            continue;
        }
        if (entry.pieceCount == 1) {
            PieceResult piece = pool.Take(entry.firstPiece);
            if (piece.error.Failed()) return piece.error;
            const Entry* copyOf = piece.copyOf ? &entries[*piece.copyOf] : nullptr;
            const bool stored = copyOf != nullptr ? copyOf->method == kMethodStored : piece.stored;
            entry.method = stored ? kMethodStored : kMethodDeflated;
            entry.versionNeeded = entry.offset >= kMax32 ? 45 : (stored ? 10 : 20);
            entry.crc = piece.crc;
            entry.uncompressedSize = piece.rawLength;
            entry.compressedSize = copyOf != nullptr ? copyOf->compressedSize : piece.data.size();
            out.Put(LocalHeader(entry, false).Data());
            entry.dataOffset = out.Position();
            if (copyOf != nullptr) {
                out.PutCopyOf(copyOf->dataOffset, copyOf->compressedSize);
                ++result.copies;
                result.copiedBytes += piece.rawLength;
            } else {
                out.Put(piece.data);
            }
            if (progress != nullptr) progress->bytesDone += piece.rawLength;
        } else {
            // Sizes and checksum are known only at the end: the local header is rewritten then.
            const bool zip64Sizes = entry.size >= kLocalZip64Threshold;
            entry.method = entry.stored ? kMethodStored : kMethodDeflated;
            entry.versionNeeded = (zip64Sizes || entry.offset >= kMax32) ? 45 : (entry.stored ? 10 : 20);
            out.Put(LocalHeader(entry, zip64Sizes).Data());
            for (std::size_t i = 0; i < entry.pieceCount; ++i) {
                PieceResult piece = pool.Take(entry.firstPiece + i);
                if (piece.error.Failed()) return piece.error;
                entry.crc = static_cast<std::uint32_t>(
                    crc32_combine64(entry.crc, piece.crc, static_cast<z_off64_t>(piece.rawLength)));
                entry.uncompressedSize += piece.rawLength;
                entry.compressedSize += piece.data.size();
                out.Put(piece.data);
                if (progress != nullptr) progress->bytesDone += piece.rawLength;
            }
            out.Patch(entry.offset, LocalHeader(entry, zip64Sizes).Data());
        }
        if (out.Error() != 0) return {std::strerror(out.Error()), out.Error(), {}};
    }
    const std::uint64_t directoryOffset = out.Position();
    for (const Entry& entry : entries) out.Put(CentralHeader(entry).Data());
    const std::uint64_t directorySize = out.Position() - directoryOffset;
    out.Put(EndOfCentralDirectory(entries.size(), directoryOffset, directorySize).Data());
    out.Flush();
    if (out.Error() != 0) return {std::strerror(out.Error()), out.Error(), {}};
    return {};
}

// A new file beside the target, with the mode a new file gets (the process's umask applies).
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryPathBeside(target);
        // Read as well: later copies of a content are written from its first copy.
        const int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The temporary names of one target: ".fsz" + a hash of the target's name + "." + a number + ".part",
// short whatever the target's name, so that a name near the system's limit still gets one.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : target.filename().string()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return ".fsz" + std::string(hex) + ".";
}

bool IsNumberThenPart(const std::string& name, std::size_t from) {
    const std::string part = ".part";
    if (name.size() < from + 1 + part.size() ||
        name.compare(name.size() - part.size(), part.size(), part) != 0)
        return false;
    const std::size_t end = name.size() - part.size();
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                       name.begin() + static_cast<std::ptrdiff_t>(end),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 random(std::random_device{}());
    return target.parent_path() /
           (TemporaryPrefix(target) + std::to_string(random() % 1000000000u) + ".part");
}

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
    const std::string prefix = TemporaryPrefix(target);
    // Earlier versions named them ".<target's name>.<number>.part".
    const std::string oldPrefix = "." + target.filename().string() + ".";
    DIR* folder = opendir(parent.c_str());
    if (folder == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* item = readdir(folder)) {
        const std::string name = item->d_name;
        if ((name.rfind(prefix, 0) == 0 && IsNumberThenPart(name, prefix.size())) ||
            (name.rfind(oldPrefix, 0) == 0 && IsNumberThenPart(name, oldPrefix.size()))) {
            stale.push_back(name);
        }
    }
    closedir(folder);
    for (const std::string& name : stale) {
        struct stat info {};
        const std::string path = (parent / name).string();
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
}

ArchiveResult WriteFolderArchive(const std::filesystem::path& folder,
                                 const std::filesystem::path& archivePath, const ArchiveOptions& options,
                                 ArchiveProgress* progress) {
    ArchiveResult result;
    std::filesystem::path top = folder;
    while (top.has_relative_path() && top.filename().empty()) top = top.parent_path();  // no trailing "/"
    struct stat info {};
    if (top.filename().empty() || stat(top.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        result.error = "not a folder: " + top.string();
        return result;
    }

    const auto fail = [&result](const Failure& failure) {
        result.error = failure.text;
        result.errorNumber = failure.number;
        result.errorPath = failure.path;
        return result;
    };
    Collection collection;
    Failure failure;
    if (!Collect(top.string(), top.filename().string(), true, collection, failure)) return fail(failure);
    std::vector<Entry>& entries = collection.entries;
    result.skipped = std::move(collection.skipped);
    result.rawNames = std::move(collection.rawNames);

    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned threads = options.threads != 0 ? options.threads : std::clamp(processors, 1u, kMaxThreads);
    const std::uint64_t wholeFileLimit = std::clamp(kWholeFilesMemory / threads, kPieceSize, kMaxWholeFile);
    std::uint64_t total = 0;
    for (const Entry& entry : entries) total += entry.size;

    std::vector<Piece> pieces;
    SameContent sameContent(entries.size());
    std::uint64_t largestPiece = kPieceSize;
    std::uint64_t after = total;  // the bytes of the files after this one
    libdeflate_compressor* sampler = libdeflate_alloc_compressor(1);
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
        largestPiece = std::max(largestPiece, std::min(pieceSize, entry.size));
        entry.firstPiece = pieces.size();
        entry.pieceCount = std::max<std::uint64_t>(1, (entry.size + pieceSize - 1) / pieceSize);
        // A large file that does not shrink is stored whole: its pieces are only read and checked.
        entry.stored = entry.pieceCount > 1 && sampler != nullptr && FileLooksIncompressible(entry, sampler);
        if (entry.pieceCount == 1 && entry.size >= SameContent::kMinSize) {
            sameContent.Expect(i, entry.size, entry.source);
        }
        for (std::size_t p = 0; p < entry.pieceCount; ++p) {
            const std::uint64_t offset = p * pieceSize;
            pieces.push_back({i, offset, std::min(pieceSize, entry.size - offset), entry.pieceCount == 1,
                              p + 1 == entry.pieceCount, entry.stored});
        }
    }
    if (sampler != nullptr) libdeflate_free_compressor(sampler);
    if (progress != nullptr) {
        progress->bytesTotal = total;
        progress->bytesDone = 0;
    }

    RemoveStaleTemporaries(archivePath);
    std::filesystem::path temporary;
    const int fd = CreateTemporaryBeside(archivePath, temporary);
    if (fd < 0) return fail(Failure::Errno("cannot create the archive", archivePath.string(), errno));
    Failure error;
    {
        Output out(fd);
        PiecePool pool(entries, pieces, sameContent, threads, options.compressionLevel, largestPiece);
        error = WriteEntries(entries, pool, out, progress, result);
    }
    const auto systemFailure = [] { return Failure{std::strerror(errno), errno, {}}; };
    if (!error.Failed() && fsync(fd) != 0) error = systemFailure();
    if (close(fd) != 0 && !error.Failed()) error = systemFailure();
    if (!error.Failed() && rename(temporary.c_str(), archivePath.c_str()) != 0) error = systemFailure();
    if (error.Failed()) {
        unlink(temporary.c_str());
        if (error.path.empty()) {  // a failure of the archive itself, not of a file read into it
            error.path = archivePath.string();
            error.text = "cannot write " + archivePath.string() + ": " + error.text;
        }
        return fail(error);
    }
    result.ok = true;
    return result;
}

}  // namespace release
