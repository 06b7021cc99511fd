#pragma once

#include <cstdint>
#include <vector>

namespace release {

// A DEFLATE stream ends with a block marked final. To let another stream follow it inside one ZIP
// entry, this clears that mark and ends the stream on a byte boundary with an empty stored block, as
// a zlib "sync flush" does. The blocks are walked (their codes decoded, no data produced) to find
// where the last one starts and where the stream ends. Returns false, leaving the stream as it was,
// when it is not a complete DEFLATE stream.
bool MakeNonFinal(std::vector<std::uint8_t>& stream);

}  // namespace release
