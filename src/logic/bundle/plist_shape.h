#pragma once

#include <QByteArrayView>

#include <cstdint>

// A look at a property list's structure before the property-list library builds it: a bundle's
// Info.plist is outside input, and the library follows a binary list's shared references by copying
// them (a few hundred bytes can stand for billions of nodes) and recurses on nesting.
namespace bundle {

struct PlistLimits {
    int maxDepth = 256;                  // nested arrays and dictionaries
    std::uint64_t maxNodes = 1'000'000;  // nodes visited, a shared reference once for every use
    // The XML text a binary list becomes (it is shown and saved as XML), counted generously: at most
    // what the program reads back as an Info.plist, so that nothing admitted saves into a file that
    // every later run refuses.
    std::uint64_t maxXmlSize = 8 << 20;
};

enum class PlistShape {
    kFine,
    kTooComplex,           // deeper or with more nodes than the limits
    kTooLargeAsXml,        // its XML text would be larger than the limit
    kUnwritableCharacter,  // the text holds a character that XML 1.0 cannot carry (NUL, ESC, U+FFFE)
    kMalformed,            // a binary list whose tables or objects point outside the file
};

// Binary lists are walked object by object, shared references followed as the library follows them;
// XML lists (UTF-8) are scanned for their nesting, element count and characters, references like
// "&#0;" included. A text that is neither is left to the library to refuse.
PlistShape CheckPlistShape(QByteArrayView data, const PlistLimits& limits = {});

}  // namespace bundle
