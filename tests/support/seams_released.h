#pragma once

namespace support {

// Fails the running case when it left an object installed in one of the platform seams: the next case
// would talk to it.
void ExpectSeamsReleased();

}  // namespace support
