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
};

enum class PlistShape {
    kFine,
    kTooComplex,           // deeper or larger than the limits
    kUnwritableCharacter,  // a binary list's text holds a control character that XML 1.0 cannot carry
    kMalformed,            // a binary list whose tables or objects point outside the file
};

// Binary lists are walked object by object; XML lists are scanned for their nesting and element
// count. A text that is neither is left to the library to refuse.
PlistShape CheckPlistShape(QByteArrayView data, const PlistLimits& limits = {});

}  // namespace bundle
