#pragma once

#include <functional>
#include <vector>

namespace support {

// The program as the build lays it out, with its update component beside the executable; its windows
// closing do not end the test program. Made before the program state is kept.
void UseTheBuiltProgram();

// The program's module globals (the interface language and its catalogues, the self-update state, the
// dictionary folders, the archiving tool) as they were when it is made, at the start of the test
// program; Restore puts them back, ending the updater that a case started.
class ProgramState {
public:
    ProgramState();
    void Restore() const;

private:
    template <class... Globals>
    void Keep(Globals&... globals) {
        (restores_.push_back([&globals, start = globals] { globals = start; }), ...);
    }

    std::vector<std::function<void()>> restores_;
};

}  // namespace support
