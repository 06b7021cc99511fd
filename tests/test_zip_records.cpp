/*
 * Checks the byte layout of the ZIP records built by release::zip: the local and central headers,
 * the end records, the extended-timestamp extra field, MS-DOS times and the version needed. Each
 * test builds a record's bytes with Data() and reads its fields back by offset, using the
 * little-endian helpers Field, U16, U32, U64 and Text. ExtraField finds a record's extra fields by
 * id. The ZipRecords fixture forces TZ to UTC for each test and restores it afterwards, so the
 * expected MS-DOS times do not depend on the machine's zone. File() supplies one base entry that
 * the tests copy and change.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "logic/archive/zip_records.h"

namespace {

using release::zip::Entry;
using release::zip::Kind;

// Reads width bytes from offset as a little-endian unsigned number, walking from the last byte
// down. For the bytes 0x50 0x4B it gives 0x4B first, then 0x4B << 8 | 0x50 = 0x4B50.
std::uint64_t Field(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t width) {
    EXPECT_LE(offset + width, bytes.size()) << "field at " << offset;
    // A field past the end fails the test and yields 0 instead of reading outside the vector.
    if (offset + width > bytes.size()) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | bytes[offset + i];
    return value;
}
std::uint64_t U16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return Field(bytes, offset, 2);
}
std::uint64_t U32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return Field(bytes, offset, 4);
}
std::uint64_t U64(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return Field(bytes, offset, 8);
}

// A slice past the end gives an empty string, so the name comparisons fail rather than read
// outside the bytes.
std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t length) {
    return offset + length <= bytes.size()
               ? std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                             bytes.begin() + static_cast<std::ptrdiff_t>(offset + length))
               : std::string();
}

// The extra field with this id among the extra fields from offset to the end, as its data.
std::optional<std::vector<std::uint8_t>> ExtraField(const std::vector<std::uint8_t>& bytes,
                                                    std::size_t offset, std::size_t end, std::uint16_t id) {
    // Each extra field is a 2-byte id, a 2-byte data length and then the data, all little-endian.
    // The loop stops once fewer than 4 bytes are left before end.
    while (offset + 4 <= end) {
        // The length is read before the id test, so a field with another id can be skipped whole.
        const std::size_t size = U16(bytes, offset + 2);
        if (U16(bytes, offset) == id) {
            return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4 + size));
        }
        offset += 4 + size;
    }
    // nullopt means no field has that id, which the tests use to check that a ZIP64 field was left
    // out.
    return std::nullopt;
}

// MS-DOS times are local: the records are checked in UTC.
class ZipRecords : public ::testing::Test {
protected:
    // TZ is saved before it is overwritten, and tzset makes the C library's local-time functions
    // pick up UTC.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Puts TZ back as it was, or removes it when it was unset, then reloads the zone so that later
    // tests see the machine's setting.
    void TearDown() override {
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // A compressed file in a bundle, with a name that is UTF-8 and an odd second.
    static Entry File() {
        Entry entry;
        // The non-ASCII bytes in the name make the records carry the UTF-8 flag, bit 11 of the
        // general purpose flags.
        entry.name = "Bob's App.app/Contents/Resources/R\xC3\xA9sum\xC3\xA9.txt";
        entry.kind = Kind::kFile;
        // A regular file with mode 0755, so the central header's external attributes must hold
        // 0100755 in their high 16 bits.
        entry.mode = S_IFREG | 0755;
        // 41 is odd: MS-DOS times keep seconds in 2-second steps, so the record stores 20, meaning
        // 40 seconds.
        entry.mtime = 1000000001;  // 2001-09-09 01:46:41 UTC
        entry.method = release::zip::kMethodDeflated;
        entry.versionNeeded = 20;
        entry.crc = 0xDEADBEEF;
        entry.compressedSize = 1234;
        entry.uncompressedSize = 5678;
        // The offset is below 0xFFFFFFFF, so the central header keeps it in its 32-bit field and
        // writes no ZIP64 field.
        entry.offset = 0x12345678;
        return entry;
    }

private:
    // Empty when TZ was not set at SetUp, which tells TearDown to unset it.
    std::optional<std::string> savedZone_;
};

// The packed MS-DOS date goes in the high half and the time in the low half. The date is 21 << 9 |
// 9 << 5 | 9 = 0x2B29 and the time is 1 << 11 | 46 << 5 | 20 = 0x0DD4, which gives 0x2B290DD4.
constexpr std::uint32_t kDos2001 = (((2001 - 1980) << 9 | 9 << 5 | 9) << 16) | (1 << 11 | 46 << 5 | 41 / 2);

TEST_F(ZipRecords, LocalHeaderHoldsEachFieldAtItsOffsetAndTheTimeInUtc) {
    const Entry entry = File();
    // false: the entry's sizes fit in 32 bits, so no ZIP64 field is reserved.
    const std::vector<std::uint8_t> header = release::zip::LocalHeader(entry, false).Data();

    // The little-endian local header signature comes first, then version needed, flags, method,
    // DOS time, CRC, compressed size and uncompressed size.
    EXPECT_EQ(U32(header, 0), 0x04034b50u);
    EXPECT_EQ(U16(header, 4), 20u);
    EXPECT_EQ(U16(header, 6), 0x0800u);  // bit 11: the name is UTF-8
    EXPECT_EQ(U16(header, 8), 8u);
    EXPECT_EQ(U32(header, 10), kDos2001);
    EXPECT_EQ(U32(header, 14), 0xDEADBEEFu);
    EXPECT_EQ(U32(header, 18), 1234u);
    EXPECT_EQ(U32(header, 22), 5678u);
    // ASSERT rather than EXPECT, because every later offset in the header is 30 plus the name
    // length.
    ASSERT_EQ(U16(header, 26), entry.name.size());
    const std::size_t extraLength = U16(header, 28);
    EXPECT_EQ(Text(header, 30, entry.name.size()), entry.name);
    // The extra fields fill the rest of the header, so ExtraField can scan up to header.size().
    ASSERT_EQ(header.size(), 30 + entry.name.size() + extraLength);
    // 0x0001 is the ZIP64 extra field id, and it must be absent because the sizes fit.
    EXPECT_EQ(ExtraField(header, 30 + entry.name.size(), header.size(), 0x0001), std::nullopt);
    // "UT": flags with the modification time, then the time in seconds.
    EXPECT_EQ(ExtraField(header, 30 + entry.name.size(), header.size(), 0x5455),
              (std::vector<std::uint8_t>{1, 0x01, 0xCA, 0x9A, 0x3B}));

    // The same entry with a name marked as not UTF-8: with utf8Name false, the flags must be 0.
    Entry raw = entry;
    raw.name = "caf\xE9.txt";
    raw.utf8Name = false;
    EXPECT_EQ(U16(release::zip::LocalHeader(raw, false).Data(), 6), 0u);
}

TEST_F(ZipRecords, LocalHeaderOfAFileWrittenInPiecesKeepsItsLengthWhenItsSizesAreKnown) {
    Entry entry = File();
    // The sizes and CRC are 0, as when the header is written before the data. zip64 decides
    // whether room for 64-bit sizes is kept.
    entry.compressedSize = entry.uncompressedSize = 0;
    entry.crc = 0;
    for (const bool zip64 : {false, true}) {
        SCOPED_TRACE(zip64 ? "ZIP64 sizes" : "32-bit sizes");
        // The length of the header written first, before the sizes are known.
        const std::size_t before = release::zip::LocalHeader(entry, zip64).Size();
        Entry done = entry;
        done.crc = 0x01020304;
        // Without ZIP64, the sizes stay just under 0xFFFFFFFF so they still fit. With ZIP64, they
        // go past 32 bits.
        done.uncompressedSize = zip64 ? 0x1'2345'6789ull : 0xF000'0000ull;
        done.compressedSize = zip64 ? 0x1'0000'0001ull : 0xEFFF'FFFFull;
        const std::vector<std::uint8_t> header = release::zip::LocalHeader(done, zip64).Data();
        EXPECT_EQ(header.size(), before);  // written over the first one in place
        EXPECT_EQ(U32(header, 14), 0x01020304u);
        const auto zip64Field = ExtraField(header, 30 + entry.name.size(), header.size(), 0x0001);
        if (zip64) {
            // With ZIP64, both 32-bit size fields hold 0xFFFFFFFF and the real sizes move into the
            // 16-byte ZIP64 field.
            EXPECT_EQ(U32(header, 18), 0xFFFFFFFFu);
            EXPECT_EQ(U32(header, 22), 0xFFFFFFFFu);
            ASSERT_TRUE(zip64Field.has_value());
            ASSERT_EQ(zip64Field->size(), 16u);
            EXPECT_EQ(U64(*zip64Field, 0), done.uncompressedSize);  // uncompressed first
            EXPECT_EQ(U64(*zip64Field, 8), done.compressedSize);
        } else {
            // The local header stores the compressed size at 18, before the uncompressed size at
            // 22.
            EXPECT_EQ(U32(header, 18), 0xEFFFFFFFu);
            EXPECT_EQ(U32(header, 22), 0xF0000000u);
            // There is no ZIP64 field in 32-bit mode, yet the length is unchanged, so the
            // rewritten header still fits over the first.
            EXPECT_FALSE(zip64Field.has_value());
        }
    }
}

TEST_F(ZipRecords, CentralHeaderHoldsEachFieldAndTheUnixModeOfFilesFoldersAndLinks) {
    const Entry file = File();
    const std::vector<std::uint8_t> header = release::zip::CentralHeader(file).Data();
    EXPECT_EQ(U32(header, 0), 0x02014b50u);
    EXPECT_EQ(U16(header, 4), 0x033Fu);  // made on Unix, version 6.3: readers take the modes
    EXPECT_EQ(U16(header, 6), 20u);
    EXPECT_EQ(U16(header, 8), 0x0800u);
    EXPECT_EQ(U16(header, 10), 8u);
    EXPECT_EQ(U32(header, 12), kDos2001);
    EXPECT_EQ(U32(header, 16), 0xDEADBEEFu);
    EXPECT_EQ(U32(header, 20), 1234u);
    EXPECT_EQ(U32(header, 24), 5678u);
    ASSERT_EQ(U16(header, 28), file.name.size());
    const std::size_t extraLength = U16(header, 30);
    EXPECT_EQ(U16(header, 32), 0u);  // comment
    EXPECT_EQ(U16(header, 34), 0u);  // disk
    EXPECT_EQ(U16(header, 36), 0u);  // internal attributes
    // The Unix mode sits in the high 16 bits of the external attributes: S_IFREG | 0755 is 0100755
    // octal.
    EXPECT_EQ(U32(header, 38), 0100755u << 16);
    EXPECT_EQ(U32(header, 42), 0x12345678u);
    EXPECT_EQ(Text(header, 46, file.name.size()), file.name);
    ASSERT_EQ(header.size(), 46 + file.name.size() + extraLength);
    // The same UT field as in the local header. Its bytes 01 CA 9A 3B are 0x3B9ACA01 = 1000000001,
    // the entry's mtime, read little-endian.
    EXPECT_EQ(ExtraField(header, 46 + file.name.size(), header.size(), 0x5455),
              (std::vector<std::uint8_t>{1, 0x01, 0xCA, 0x9A, 0x3B}));

    // Each kind and mode with its expected attributes. Folders also set 0x10, the MS-DOS directory
    // bit, in the low byte.
    const struct {
        Kind kind;
        mode_t mode;
        std::uint32_t attributes;
    } kinds[] = {
        {Kind::kFile, S_IFREG | 0600, 0100600u << 16},
        {Kind::kFile, S_IFREG | 04755, 0104755u << 16},  // set-user-ID kept
        {Kind::kFolder, S_IFDIR | 0755, (040755u << 16) | 0x10},
        {Kind::kLink, S_IFLNK | 0777, 0120777u << 16},
    };
    for (const auto& kind : kinds) {
        Entry entry = File();
        entry.kind = kind.kind;
        entry.mode = kind.mode;
        EXPECT_EQ(U32(release::zip::CentralHeader(entry).Data(), 38), kind.attributes)
            << std::oct << kind.mode;
        // ExternalAttributes on its own must give the same value that the central header writes at
        // offset 38.
        EXPECT_EQ(release::zip::ExternalAttributes(entry), kind.attributes) << std::oct << kind.mode;
    }
}

TEST_F(ZipRecords, CentralHeaderMovesEachSizeOrOffsetFromFFFFFFFFOnIntoTheZip64Field) {
    // The largest value that still fits the 32-bit fields, and the first that does not, since
    // 0xFFFFFFFF itself is the ZIP64 marker.
    constexpr std::uint64_t kLast32 = 0xFFFFFFFEu;
    constexpr std::uint64_t kFirst64 = 0xFFFFFFFFu;
    const struct {
        std::uint64_t uncompressed, compressed, offset;
    } cases[] = {
        {kLast32, kLast32, kLast32},
        {kFirst64, 10, 20},
        {10, kFirst64, 20},
        {10, 20, kFirst64},
        {5ull << 32, kFirst64, 30},
        {5ull << 32, 6ull << 32, 7ull << 32},
        {kFirst64, kLast32, kFirst64},
    };
    for (const auto& sizes : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << sizes.uncompressed << " " << sizes.compressed << " " << sizes.offset);
        Entry entry = File();
        entry.uncompressedSize = sizes.uncompressed;
        entry.compressedSize = sizes.compressed;
        entry.offset = sizes.offset;
        const std::vector<std::uint8_t> header = release::zip::CentralHeader(entry).Data();

        std::vector<std::uint64_t> expected64;  // in this order, only the fields that need it
        // Mirrors the expected rule. Values below 0xFFFFFFFF stay in the 32-bit field; any other
        // value becomes 0xFFFFFFFF there and is appended to expected64.
        const auto field32 = [&expected64](std::uint64_t value) -> std::uint64_t {
            if (value < kFirst64) return value;
            expected64.push_back(value);
            return 0xFFFFFFFFu;
        };
        // Called in the order uncompressed, compressed, offset, which is also the order inside the
        // ZIP64 field. For {5 << 32, 0xFFFFFFFF, 30}, that field holds 5 << 32 then 0xFFFFFFFF, 16
        // bytes in all, and the offset 30 stays in place.
        EXPECT_EQ(U32(header, 24), field32(sizes.uncompressed));
        EXPECT_EQ(U32(header, 20), field32(sizes.compressed));
        EXPECT_EQ(U32(header, 42), field32(sizes.offset));

        const auto zip64 = ExtraField(header, 46 + entry.name.size(), header.size(), 0x0001);
        if (expected64.empty()) {
            // All three values fit, as in the first case, so no ZIP64 field is written.
            EXPECT_FALSE(zip64.has_value());
            continue;
        }
        ASSERT_TRUE(zip64.has_value());
        // Eight bytes for each moved value, and none for the others.
        ASSERT_EQ(zip64->size(), 8 * expected64.size());
        for (std::size_t i = 0; i < expected64.size(); ++i) EXPECT_EQ(U64(*zip64, 8 * i), expected64[i]) << i;
    }
}

TEST_F(ZipRecords, EndRecordsGetTheZip64FormFrom65535EntriesOrFFFFFFFFBytes) {
    const struct {
        std::uint64_t count, offset, size;
        bool zip64;
    } cases[] = {
        {3, 1000, 200, false},      {0xFFFE, 0xFFFFFFFE, 0xFFFFFFFE, false},
        {0xFFFF, 1000, 200, true},  {70000, 1000, 200, true},
        {3, 0xFFFFFFFF, 200, true}, {3, 1000, 0xFFFFFFFF, true},
        {3, 9ull << 32, 200, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.count << " entries at " << test.offset << ", " << test.size);
        const std::vector<std::uint8_t> end =
            release::zip::EndOfCentralDirectory(test.count, test.offset, test.size).Data();
        // The ZIP64 form is a 56-byte ZIP64 end record, a 20-byte locator and then the 22-byte
        // classic end record. Otherwise there is only the classic record.
        ASSERT_EQ(end.size(), test.zip64 ? 56u + 20u + 22u : 22u);
        // The classic record is the last 22 bytes in both forms.
        const std::size_t last = end.size() - 22;
        EXPECT_EQ(U32(end, last), 0x06054b50u);
        EXPECT_EQ(U16(end, last + 4), 0u);
        EXPECT_EQ(U16(end, last + 6), 0u);
        // Counts clamp to 0xFFFF, and size and offset clamp to 0xFFFFFFFF. So 70000 entries show
        // as 0xFFFF, and the real count is read from the ZIP64 record.
        EXPECT_EQ(U16(end, last + 8), std::min<std::uint64_t>(test.count, 0xFFFF));
        EXPECT_EQ(U16(end, last + 10), std::min<std::uint64_t>(test.count, 0xFFFF));
        EXPECT_EQ(U32(end, last + 12), std::min<std::uint64_t>(test.size, 0xFFFFFFFF));
        EXPECT_EQ(U32(end, last + 16), std::min<std::uint64_t>(test.offset, 0xFFFFFFFF));
        EXPECT_EQ(U16(end, last + 20), 0u);  // no comment
        if (!test.zip64) continue;

        EXPECT_EQ(U32(end, 0), 0x06064b50u);
        EXPECT_EQ(U64(end, 4), 44u);  // the size of the rest of the record
        EXPECT_EQ(U16(end, 12), 0x033Fu);
        // ZIP64 end records need version 45.
        EXPECT_EQ(U16(end, 14), 45u);
        EXPECT_EQ(U32(end, 16), 0u);
        EXPECT_EQ(U32(end, 20), 0u);
        EXPECT_EQ(U64(end, 24), test.count);
        EXPECT_EQ(U64(end, 32), test.count);
        EXPECT_EQ(U64(end, 40), test.size);
        EXPECT_EQ(U64(end, 48), test.offset);
        // The locator: where the ZIP64 record starts, right after the central directory.
        EXPECT_EQ(U32(end, 56), 0x07064b50u);
        EXPECT_EQ(U32(end, 60), 0u);
        // With offset 9 << 32 and size 200, the ZIP64 record starts at (9 << 32) + 200.
        EXPECT_EQ(U64(end, 64), test.offset + test.size);
        // The total number of disks: one.
        EXPECT_EQ(U32(end, 72), 1u);
    }
}

TEST_F(ZipRecords, TimesAndVersionsNeeded) {
    const struct {
        std::int64_t time;
        std::uint32_t dos;
        std::vector<std::uint8_t> ut;
    } times[] = {
        {1000000001, kDos2001, {1, 0x01, 0xCA, 0x9A, 0x3B}},
        {315532800, 0x00210000, {1, 0x00, 0xA6, 0xCE, 0x12}},  // 1980-01-01 00:00:00, the first MS-DOS time
        {0, 0x00210000, {1, 0, 0, 0, 0}},                      // before 1980: the first MS-DOS time
        {-1, 0x00210000, {1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {4354819200, 0xFF9FBF7D, {1, 0xFF, 0xFF, 0xFF, 0x7F}},  // 2108: the last MS-DOS time, UT at its end
        {-(1ll << 40), 0x00210000, {1, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& time : times) {
        // Times before 1980, negative ones included, clamp to 0x00210000 (date 1 << 5 | 1, time
        // 0). Times past the DOS range clamp to 0xFF9FBF7D, which is 2107-12-31 23:59:58.
        EXPECT_EQ(release::zip::DosTime(time.time), time.dos) << time.time;
        const std::vector<std::uint8_t> extra = release::zip::TimeExtra(time.time).Data();
        // A 4-byte header, then the flag byte 1 for the modification time, then a 4-byte
        // little-endian time.
        ASSERT_EQ(extra.size(), 9u);
        EXPECT_EQ(U16(extra, 0), 0x5455u);
        EXPECT_EQ(U16(extra, 2), 5u);
        // The UT time is a signed 32-bit value: -1 gives FF FF FF FF, and -(1 << 40) clamps to
        // 0x80000000.
        EXPECT_EQ(std::vector<std::uint8_t>(extra.begin() + 4, extra.end()), time.ut) << time.time;
    }

    const struct {
        Kind kind;
        std::uint16_t method;
        std::uint64_t offset;
        bool zip64Sizes;
        std::uint16_t version;
    } versions[] = {
        {Kind::kFolder, release::zip::kMethodStored, 0, false, 20},
        {Kind::kLink, release::zip::kMethodStored, 0, false, 10},
        {Kind::kFile, release::zip::kMethodStored, 0xFFFFFFFE, false, 10},
        {Kind::kFile, release::zip::kMethodDeflated, 0, false, 20},
        {Kind::kFolder, release::zip::kMethodStored, 0xFFFFFFFF, false, 45},
        {Kind::kLink, release::zip::kMethodStored, 0xFFFFFFFF, false, 45},
        {Kind::kFile, release::zip::kMethodStored, 0, true, 45},
        {Kind::kFile, release::zip::kMethodDeflated, 0xFFFFFFFF, false, 45},
    };
    for (const auto& version : versions) {
        Entry entry = File();
        entry.kind = version.kind;
        entry.method = version.method;
        entry.offset = version.offset;
        // Expected versions: 10 for stored files and links, 20 for folders and deflated data, and
        // 45 when zip64Sizes is set or the offset reaches 0xFFFFFFFF. An offset of 0xFFFFFFFE
        // still gives 10.
        EXPECT_EQ(release::zip::VersionNeeded(entry, version.zip64Sizes), version.version)
            << static_cast<int>(version.kind) << " method " << version.method << " at " << version.offset;
    }
}

}  // namespace
