#include "logic/bundle/plist_shape.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace bundle {

namespace {

bool IsUnwritable(std::uint32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

// Generous sizes of the XML text the library writes: the declaration, document type and plist element
// around the whole; the tags of any scalar element with its longest value (a date, a 64-bit integer, a
// real); the Base64 characters of a data line.
constexpr std::uint64_t kXmlFrame = 512;
constexpr std::uint64_t kScalarElement = 64;
constexpr std::uint64_t kBase64Line = 60;

// An ASCII character in XML text: "&amp;", "&lt;" and "&gt;" for the three the writer escapes.
std::uint64_t EscapedSize(std::uint32_t c) { return c == '&' ? 5 : (c == '<' || c == '>') ? 4 : 1; }

class BinaryList {
public:
    explicit BinaryList(QByteArrayView data) : data_(data) {}

    PlistShape Check(const PlistLimits& limits) {
        constexpr qsizetype kHeader = 8;
        constexpr qsizetype kTrailer = 32;
        const qsizetype size = data_.size();
        if (size < kHeader + kTrailer) return PlistShape::kMalformed;
        const qsizetype trailer = size - kTrailer;
        offsetSize_ = Byte(trailer + 6);
        refSize_ = Byte(trailer + 7);
        const std::uint64_t objects = Number(trailer + 8, 8);
        const std::uint64_t top = Number(trailer + 16, 8);
        tableOffset_ = Number(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return PlistShape::kMalformed;
        if (objects == 0 || top >= objects || tableOffset_ < kHeader ||
            tableOffset_ > static_cast<std::uint64_t>(trailer) ||
            objects > (static_cast<std::uint64_t>(trailer) - tableOffset_) / offsetSize_) {
            return PlistShape::kMalformed;
        }
        objects_ = objects;

        // Depth first, with a stack of its own: the nesting may be far deeper than the machine's stack.
        std::vector<std::pair<std::uint64_t, int>> pending{{top, 0}};
        std::uint64_t visited = 0;
        std::uint64_t xmlSize = kXmlFrame;
        while (!pending.empty()) {
            const auto [object, depth] = pending.back();
            pending.pop_back();
            if (++visited > limits.maxNodes || depth > limits.maxDepth) return PlistShape::kTooComplex;
            std::uint64_t start = 0;
            std::uint64_t count = 0;
            bool container = false;
            std::uint64_t xmlBytes = 0;
            const PlistShape shape =
                Inspect(object, static_cast<unsigned>(depth), start, count, container, xmlBytes);
            if (shape != PlistShape::kFine) return shape;
            // Stops as soon as the text would be too large, long before the count of nodes would.
            if (xmlBytes > limits.maxXmlSize || (xmlSize += xmlBytes) > limits.maxXmlSize)
                return PlistShape::kTooLargeAsXml;
            if (!container) continue;
            if (count > limits.maxNodes - visited - pending.size()) return PlistShape::kTooComplex;
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint64_t child = Number(static_cast<qsizetype>(start + i * refSize_), refSize_);
                if (child >= objects_) return PlistShape::kMalformed;
                pending.emplace_back(child, depth + 1);
            }
        }
        return PlistShape::kFine;
    }

private:
    unsigned Byte(qsizetype at) const { return static_cast<unsigned char>(data_[at]); }
    std::uint64_t Number(qsizetype at, unsigned bytes) const {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < bytes; ++i) value = (value << 8) | Byte(at + static_cast<qsizetype>(i));
        return value;
    }
    // Whether length bytes from at lie before the offset table.
    bool Within(std::uint64_t at, std::uint64_t length) const {
        return at <= tableOffset_ && length <= tableOffset_ - at;
    }

    // The object's kind, for a container where its references start and how many there are, and at
    // least as many bytes as the object's own lines take in the XML text at that depth (a container's
    // opening and closing lines; its contents count as objects of their own).
    PlistShape Inspect(std::uint64_t object, unsigned depth, std::uint64_t& start, std::uint64_t& count,
                       bool& container, std::uint64_t& xmlBytes) const {
        const std::uint64_t line = depth + 2;  // the indentation by tabs and the line end, with a margin
        xmlBytes = line + kScalarElement;
        const std::uint64_t offset =
            Number(static_cast<qsizetype>(tableOffset_ + object * offsetSize_), offsetSize_);
        if (offset < 8 || !Within(offset, 1)) return PlistShape::kMalformed;
        const unsigned marker = Byte(static_cast<qsizetype>(offset));
        const unsigned type = marker >> 4;
        std::uint64_t length = marker & 0x0F;
        std::uint64_t body = offset + 1;
        const bool counted =
            type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
        if (counted && length == 0x0F) {
            if (!Within(body, 1)) return PlistShape::kMalformed;
            const unsigned sizeMarker = Byte(static_cast<qsizetype>(body));
            if ((sizeMarker >> 4) != 0x1 || (sizeMarker & 0x0F) > 3) return PlistShape::kMalformed;
            const unsigned bytes = 1u << (sizeMarker & 0x0F);
            if (!Within(body + 1, bytes)) return PlistShape::kMalformed;
            length = Number(static_cast<qsizetype>(body + 1), bytes);
            body += 1 + bytes;
        }
        switch (type) {
            case 0x5:  // ASCII text
                if (!Within(body, length)) return PlistShape::kMalformed;
                for (std::uint64_t i = 0; i < length; ++i) {
                    const unsigned c = Byte(static_cast<qsizetype>(body + i));
                    if (IsUnwritable(c)) return PlistShape::kUnwritableCharacter;
                    xmlBytes += EscapedSize(c);
                }
                return PlistShape::kFine;
            case 0x6:  // UTF-16 text, big-endian
                if (length > tableOffset_ / 2 || !Within(body, length * 2)) return PlistShape::kMalformed;
                for (std::uint64_t i = 0; i < length; ++i) {
                    const auto unit =
                        static_cast<std::uint32_t>(Number(static_cast<qsizetype>(body + 2 * i), 2));
                    if (IsUnwritable(unit)) return PlistShape::kUnwritableCharacter;
                    // In UTF-8: 1 to 3 bytes, a surrogate half 2 (4 for the pair).
                    xmlBytes += unit < 0x80                 ? EscapedSize(unit)
                                : unit < 0x800              ? 2
                                : (unit & 0xF800) == 0xD800 ? 2
                                                            : 3;
                }
                return PlistShape::kFine;
            case 0x4: {  // data, written in Base64 on lines of their own
                if (!Within(body, length)) return PlistShape::kMalformed;
                const std::uint64_t base64 = (length + 2) / 3 * 4;
                xmlBytes += base64 + (base64 / kBase64Line + 2) * line;
                return PlistShape::kFine;
            }
            case 0x8:  // a UID, written as a dictionary of one entry
                xmlBytes += 3 * line + kScalarElement;
                return PlistShape::kFine;
            case 0xA:
            case 0xC:
            case 0xD: {
                const std::uint64_t references = type == 0xD ? length * 2 : length;
                if (length > tableOffset_ || !Within(body, references * refSize_))
                    return PlistShape::kMalformed;
                start = body;
                count = references;
                container = true;
                xmlBytes += line;  // the closing line
                return PlistShape::kFine;
            }
            default: return PlistShape::kFine;  // scalars: the library checks their sizes
        }
    }

    QByteArrayView data_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t objects_ = 0;
    std::uint64_t tableOffset_ = 0;
};

bool NameIs(QByteArrayView data, qsizetype at, QByteArrayView name) {
    if (!data.sliced(at).startsWith(name)) return false;
    const qsizetype after = at + name.size();
    if (after >= data.size()) return true;
    const char c = data[after];
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character reference "&#...;" at at: its value, or nothing when it is none or out of range.
std::optional<std::uint32_t> CharacterReference(QByteArrayView data, qsizetype at) {
    qsizetype i = at + 2;
    const bool hex = i < data.size() && data[i] == 'x';
    if (hex) ++i;
    std::uint32_t value = 0;
    qsizetype digits = 0;
    for (; i < data.size() && data[i] != ';'; ++i, ++digits) {
        const char c = data[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (value > 0x10FFFF) return std::nullopt;
    }
    if (digits == 0 || i >= data.size()) return std::nullopt;
    return value;
}

// Whether the text holds a character that XML 1.0 cannot carry, written out or as a reference: the
// library would take it into a string, and no XML reader (nor the program's own check at Save)
// would take the saved text back.
bool HoldsUnwritableCharacter(QByteArrayView data) {
    for (qsizetype at = 0; at < data.size(); ++at) {
        const auto c = static_cast<unsigned char>(data[at]);
        if (IsUnwritable(c)) return true;
        if (c == 0xEF && at + 2 < data.size() && static_cast<unsigned char>(data[at + 1]) == 0xBF &&
            (static_cast<unsigned char>(data[at + 2]) & 0xFE) == 0xBE) {
            return true;  // U+FFFE or U+FFFF
        }
        if (c == '&' && at + 1 < data.size() && data[at + 1] == '#') {
            const std::optional<std::uint32_t> value = CharacterReference(data, at);
            if (!value || IsUnwritable(*value) || (*value >= 0xD800 && *value <= 0xDFFF)) return true;
        }
    }
    return false;
}

PlistShape CheckXml(QByteArrayView data, const PlistLimits& limits) {
    if (HoldsUnwritableCharacter(data)) return PlistShape::kUnwritableCharacter;
    int depth = 0;
    std::uint64_t nodes = 0;
    // The text as the library writes it again (a list rebuilt from its dictionary): every element on
    // a line of its own, indented by its depth, and a CDATA section's "<" and "&" escaped.
    std::uint64_t xmlSize = static_cast<std::uint64_t>(data.size());
    qsizetype at = 0;
    const auto skipPast = [&data](qsizetype from, QByteArrayView end) {
        const qsizetype found = data.indexOf(end, from);
        return found < 0 ? data.size() : found + end.size();
    };
    while ((at = data.indexOf('<', at)) >= 0) {
        const QByteArrayView rest = data.sliced(at);
        if (rest.startsWith("<!--")) {
            at = skipPast(at + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            const qsizetype end = skipPast(at + 9, "]]>");
            xmlSize += 4 * static_cast<std::uint64_t>(end - at);
            if (xmlSize > limits.maxXmlSize) return PlistShape::kTooLargeAsXml;
            at = end;
        } else if (rest.startsWith("<?") || rest.startsWith("<!")) {
            at = skipPast(at + 2, ">");
        } else if (rest.startsWith("</")) {
            if (NameIs(data, at + 2, "array") || NameIs(data, at + 2, "dict")) --depth;
            at = skipPast(at + 2, ">");
        } else {
            const qsizetype end = data.indexOf('>', at);
            if (end < 0) break;
            const bool empty = data[end - 1] == '/';
            if (++nodes > limits.maxNodes) return PlistShape::kTooComplex;
            if ((xmlSize += 2 * (static_cast<std::uint64_t>(std::max(depth, 0)) + 2)) > limits.maxXmlSize)
                return PlistShape::kTooLargeAsXml;
            if (!empty && (NameIs(data, at + 1, "array") || NameIs(data, at + 1, "dict")) &&
                ++depth > limits.maxDepth) {
                return PlistShape::kTooComplex;
            }
            at = end + 1;
        }
    }
    return PlistShape::kFine;
}

}  // namespace

PlistShape CheckPlistShape(QByteArrayView data, const PlistLimits& limits) {
    if (data.startsWith("bplist00")) return BinaryList(data).Check(limits);
    return CheckXml(data, limits);
}

}  // namespace bundle
