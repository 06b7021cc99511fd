// Feeds arbitrary bytes to the reading of a bundle's Info.plist: whatever they are, it must come back
// with a dictionary, nothing, or a message, and never crash, hang or exhaust memory.
#include <cstddef>
#include <cstdint>

#include "logic/bundle/bundle_inspection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString problem;
    const auto info = bundle::ParseInfoPlist(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), "Info.plist",
        &problem);
    if (info && !problem.isEmpty()) __builtin_trap();  // a refusal never comes with a dictionary
    return 0;
}
