#pragma once

#include <QString>

// A small file system of a test's own, to see what a full disk does: the running case runs again in a
// child process that has a tmpfs mounted in a user and mount namespace of its own.
namespace support {

// In that child, the folder where the small file system is mounted; empty in any other process.
QString SmallDisk();

// Runs the current case again on a small file system of `kilobytes` and fails it when the child fails;
// skips it where the system lets no user namespace be made.
void RunOnSmallDisk(int kilobytes);

}  // namespace support
