/*
 * Writes a folder as a ZIP archive. The folder is collected into entries and the files are planned
 * into pieces that a pool of threads compresses. The entries are then written in order with their
 * local headers, followed by the central directory and its end record. Single-piece files are
 * registered with SameContent before the pool starts, so a later identical file can reuse an
 * earlier one's compressed bytes. Everything goes into a files::AtomicFile that is committed only
 * after a complete write and discarded otherwise.
 */
#include "logic/archive/zip_archive.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "logic/archive/archive_output.h"
#include "logic/archive/compression.h"
#include "logic/archive/folder_walk.h"
#include "logic/archive/piece_plan.h"
#include "logic/archive/piece_pool.h"
#include "logic/archive/same_content.h"
#include "logic/archive/zip_records.h"
#include "util/files.h"

namespace release {

using namespace zip;

namespace {

// Fails with the system's code of a failed write, or with the piece's own failure.
Failure WriteEntries(std::vector<Entry>& entries, PiecePool& pool, Output& out, ArchiveProgress* progress,
                     ArchiveResult& result) {
    for (Entry& entry : entries) {
        // The local header's offset, kept for the central directory and for the later patch of a
        // multi-piece header.
        entry.offset = out.Position();
        if (entry.kind == Kind::kFolder) {
            entry.versionNeeded = VersionNeeded(entry, false);
            out.Put(LocalHeader(entry, false).Data());
            continue;
        }
        if (entry.kind == Kind::kLink) {
            entry.versionNeeded = VersionNeeded(entry, false);
            // A link's data is its target path, stored uncompressed, so its CRC-32 and both sizes
            // are those of the target text.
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
            // A copy is written from the earlier entry's compressed bytes, so its method and
            // compressed size must be that entry's, not this piece's; the CRC and raw length are
            // the same for both because the content was confirmed equal.
            const Entry* copyOf = piece.copyOf ? &entries[*piece.copyOf] : nullptr;
            const bool stored = copyOf != nullptr ? copyOf->method == kMethodStored : piece.stored;
            entry.method = stored ? kMethodStored : kMethodDeflated;
            entry.versionNeeded = VersionNeeded(entry, false);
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
            // Whether to store is decided once for the whole file before the pool started, so it
            // is known before any piece arrives.
            entry.method = entry.stored ? kMethodStored : kMethodDeflated;
            // zip64Sizes depends only on entry.size, which does not change, so the header written
            // now and the one patched in at the end have the same length.
            entry.versionNeeded = VersionNeeded(entry, zip64Sizes);
            out.Hold();
            out.Put(LocalHeader(entry, zip64Sizes).Data());
            for (std::size_t i = 0; i < entry.pieceCount; ++i) {
                PieceResult piece = pool.Take(entry.firstPiece + i);
                if (piece.error.Failed()) return piece.error;
                // crc32_combine64 joins the running CRC with each piece's CRC and raw length,
                // giving the whole file's CRC-32 without reading it again.
                entry.crc = static_cast<std::uint32_t>(
                    crc32_combine64(entry.crc, piece.crc, static_cast<z_off64_t>(piece.rawLength)));
                entry.uncompressedSize += piece.rawLength;
                entry.compressedSize += piece.data.size();
                out.Put(piece.data);
                if (progress != nullptr) progress->bytesDone += piece.rawLength;
            }
            // Rewrites the header in place with the final CRC and sizes, before Release.
            out.Patch(entry.offset, LocalHeader(entry, zip64Sizes).Data());
            out.Release();
        }
        // The write error is checked after each entry and returned with the system's text and
        // code; its path stays empty, which the caller reads as a failure of the archive itself.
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

}  // namespace

ArchiveResult WriteFolderArchive(const std::filesystem::path& folder,
                                 const std::filesystem::path& archivePath, const ArchiveOptions& options,
                                 ArchiveProgress* progress) {
    ArchiveResult result;
    std::filesystem::path top = folder;
    while (top.has_relative_path() && top.filename().empty()) top = top.parent_path();  // no trailing "/"
    struct stat info {};
    // The top must have a name, because it becomes the archive's top entry: "/" or an empty path
    // fails here, as does anything that stat does not report as a folder.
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
    if (!CollectFolder(top.string(), top.filename().string(), collection, failure)) return fail(failure);
    std::vector<Entry>& entries = collection.entries;
    result.skipped = std::move(collection.skipped);
    result.rawNames = std::move(collection.rawNames);

    const unsigned threads = ThreadCount(options.threads, std::thread::hardware_concurrency());
    const PiecePlan plan = PlanPieces(entries, threads);
    SameContent sameContent(entries.size());
    libdeflate_compressor* sampler = libdeflate_alloc_compressor(1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (entry.kind != Kind::kFile) continue;
        // A large file that does not shrink is stored whole: its pieces are only read and checked.
        entry.stored = entry.pieceCount > 1 && sampler != nullptr && FileLooksIncompressible(entry, sampler);
        // Only single-piece files of at least kMinSize are expected, in index order, which is the
        // order WriteEntries writes them in; a file split into pieces is never matched as a copy.
        if (entry.pieceCount == 1 && entry.size >= SameContent::kMinSize) {
            sameContent.Expect(i, entry.size, entry.source);
        }
    }
    if (sampler != nullptr) libdeflate_free_compressor(sampler);
    if (progress != nullptr) {
        progress->bytesTotal = plan.totalBytes;
        progress->bytesDone = 0;
    }

    RemoveStaleTemporaries(archivePath);
    files::AtomicFile file;
    if (const int created = file.Create(archivePath); created != 0) {
        return fail(Failure::Errno("cannot create the archive", archivePath.string(), created));
    }
    Failure error;
    {
        // Output and the pool exist only inside this block, so both are gone before Commit or
        // Discard act on the file.
        Output out(file.Descriptor(), options.observer);
        PiecePool pool(entries, plan.pieces, sameContent, threads, options.compressionLevel,
                       PoolBudget(threads, plan.largestPiece));
        error = WriteEntries(entries, pool, out, progress, result);
    }
    // Commit runs only after a complete write, and its failure is handled like any other failure
    // below.
    if (!error.Failed()) {
        if (const int committed = file.Commit(); committed != 0)
            error = {std::strerror(committed), committed, {}};
    }
    if (error.Failed()) {
        file.Discard();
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
