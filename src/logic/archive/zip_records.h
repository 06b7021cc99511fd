#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logic/archive/entry.h"

// The records of the ZIP format, built from an entry's fields: pure functions over bytes.
namespace release::zip {

inline constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
// Beyond this the compressed size of a file might pass 4 GiB: its local header gets ZIP64 sizes.
inline constexpr std::uint64_t kLocalZip64Threshold = 0xF0000000u;
inline constexpr std::uint16_t kFlagUtf8Names = 0x0800;
inline constexpr std::uint16_t kVersionMadeBy =
    (3 << 8) | 63;  // Unix host: the modes travel with the entries

// Little-endian fields, one after the other.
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
std::uint32_t DosTime(std::int64_t unixTime);

// The "UT" extra field: the modification time in UTC seconds.
Bytes TimeExtra(std::int64_t unixTime);

// The Unix type and mode in the high half, the MS-DOS folder bit for a folder.
std::uint32_t ExternalAttributes(const Entry& entry);

// The version a reader needs for the entry as it is written: 2.0 for folders and compressed data,
// 4.5 once ZIP64 fields are needed (its local header's sizes or its offset).
std::uint16_t VersionNeeded(const Entry& entry, bool zip64Sizes);

// The local header, with the sizes in a ZIP64 extra field when zip64Sizes: a file written in pieces
// whose sizes are known only at the end, when the header is written again with the same length.
Bytes LocalHeader(const Entry& entry, bool zip64Sizes);

// The central directory's header of the entry; sizes and offset past 32 bits go into a ZIP64 extra field.
Bytes CentralHeader(const Entry& entry);

// The end of the central directory, preceded by the ZIP64 end record and its locator when the count of
// entries or the directory's size or offset need them.
Bytes EndOfCentralDirectory(std::uint64_t count, std::uint64_t directoryOffset, std::uint64_t directorySize);

}  // namespace release::zip
