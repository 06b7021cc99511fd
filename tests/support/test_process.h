#pragma once

#include <functional>
#include <vector>

// How every test program runs its cases: one process for all of them, each case starting as the first one
// did. The main of each layer's tests (main_*.cpp) makes the application object that its layer needs and
// names what its cases may leave behind.
namespace support {

// Before the application object exists: the offscreen platform, English, and a configuration folder of
// the program's own, so that no test touches the user's settings.
void PrepareProcess();

// Runs the cases that the command line selects. After each case, the resets in order, then a fresh
// configuration folder; a reset may fail the case that left something behind.
int RunTests(int& argc, char** argv, std::vector<std::function<void()>> resets);

}  // namespace support
