#include "logic/bundle/plist_shape.h"

#include <utility>
#include <vector>

namespace bundle {

namespace {

bool IsUnwritable(std::uint32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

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
        while (!pending.empty()) {
            const auto [object, depth] = pending.back();
            pending.pop_back();
            if (++visited > limits.maxNodes || depth > limits.maxDepth) return PlistShape::kTooComplex;
            std::uint64_t start = 0;
            std::uint64_t count = 0;
            bool container = false;
            const PlistShape shape = Inspect(object, start, count, container);
            if (shape != PlistShape::kFine) return shape;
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

    // The object's kind and, for a container, where its references start and how many there are.
    PlistShape Inspect(std::uint64_t object, std::uint64_t& start, std::uint64_t& count,
                       bool& container) const {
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
                    if (IsUnwritable(Byte(static_cast<qsizetype>(body + i))))
                        return PlistShape::kUnwritableCharacter;
                }
                return PlistShape::kFine;
            case 0x6:  // UTF-16 text, big-endian
                if (length > tableOffset_ / 2 || !Within(body, length * 2)) return PlistShape::kMalformed;
                for (std::uint64_t i = 0; i < length; ++i) {
                    if (IsUnwritable(
                            static_cast<std::uint32_t>(Number(static_cast<qsizetype>(body + 2 * i), 2))))
                        return PlistShape::kUnwritableCharacter;
                }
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

PlistShape CheckXml(QByteArrayView data, const PlistLimits& limits) {
    int depth = 0;
    std::uint64_t nodes = 0;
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
            at = skipPast(at + 9, "]]>");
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
