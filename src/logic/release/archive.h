#pragma once

#include <QString>

namespace release {

// The macOS archiving tool; where it is missing the program's own archiver makes the same archive.
// Tests point it at a stand-in.
extern QString DittoProgram;

// Shown when the release archive's signature does not verify with the application's public key.
QString NotCorrectlySignedMessage();

}  // namespace release
