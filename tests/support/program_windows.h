#pragma once

namespace support {

// Destroys the program's windows and dialogs (each class has one instance, made on first use) and what
// waits for a deferred delete: the next case makes them anew.
void DestroyProgramWindows();

}  // namespace support
