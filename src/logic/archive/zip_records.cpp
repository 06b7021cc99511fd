/*
 * Builds the ZIP records that the archive writer puts out, each as a fresh Bytes buffer computed
 * from an entry's fields, with no state kept between calls. Values too large for their 16-bit or
 * 32-bit fields are written as all-ones there and carried in ZIP64 fields.
 */
#include "logic/archive/zip_records.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>

namespace release::zip {

std::uint32_t DosTime(std::int64_t unixTime) {
    const std::time_t seconds = static_cast<std::time_t>(unixTime);
    std::tm local{};
    // Times before 1980, or times that localtime_r cannot convert, become the earliest MS-DOS
    // value: year field 0, month 1, day 1, midnight.
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year < 80) return (1 << 21) | (1 << 16);
    // Beyond what the 7-bit year field holds (127 years after 1980), the latest value is used:
    // month 12, day 31, 23:59:58.
    if (local.tm_year > 207) return (((127u << 9) | (12u << 5) | 31u) << 16) | (23u << 11) | (59u << 5) | 29u;
    const std::uint32_t date =
        static_cast<std::uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // Seconds are halved to fit in 5 bits: a local 14:30:45 gives 14<<11 | 30<<5 | 22, which reads
    // back as 14:30:44.
    const std::uint32_t time =
        static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return (date << 16) | time;
}

std::uint16_t VersionNeeded(const Entry& entry, bool zip64Sizes) {
    // The offset counts too: an entry starting at or past kMax32 needs ZIP64 in the central
    // directory even when its local header has none.
    if (zip64Sizes || entry.offset >= kMax32) return 45;
    return entry.kind == Kind::kFolder || entry.method == kMethodDeflated ? 20 : 10;
}

Bytes TimeExtra(std::int64_t unixTime) {
    const auto seconds = static_cast<std::int32_t>(std::clamp<std::int64_t>(unixTime, INT32_MIN, INT32_MAX));
    Bytes extra;
    // The length 5 is the flag byte plus the four time bytes; flag 1 says that only the
    // modification time follows.
    extra.U16(0x5455).U16(5).U8(1).U32(static_cast<std::uint32_t>(seconds));
    return extra;
}

std::uint32_t ExternalAttributes(const Entry& entry) {
    std::uint32_t type = S_IFREG;
    if (entry.kind == Kind::kFolder) type = S_IFDIR;
    if (entry.kind == Kind::kLink) type = S_IFLNK;
    // Only the permission bits of mode are kept, and the type comes from kind: a file with mode
    // 0755 gives (S_IFREG | 0755) << 16.
    std::uint32_t attributes = (type | (entry.mode & 07777)) << 16;
    if (entry.kind == Kind::kFolder) attributes |= 0x10;  // the MS-DOS folder bit
    return attributes;
}

Bytes LocalHeader(const Entry& entry, bool zip64Sizes) {
    Bytes extra;
    // Both sizes are written, uncompressed first, and the 32-bit fields hold kMax32, so the
    // header's length does not depend on the values and can be rewritten in place.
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
    // Only the values that overflow go into the ZIP64 field, in this fixed order; a value equal to
    // kMax32 counts as overflowing, since all-ones marks a field as moved.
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
        // 44 is the length of the record after this length field: 2+2+4+4+8+8+8+8 bytes.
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
        // The locator points at the ZIP64 end record, which WriteEntries puts directly after the
        // central directory; that is why its offset is the directory's offset plus its size.
        end.U32(0x07064b50).U32(0).U64(recordOffset).U32(1);
    }
    // A count of 0xFFFF or more is written as 0xFFFF, which sends readers to the ZIP64 record.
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

}  // namespace release::zip
