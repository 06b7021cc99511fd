// The main of the tests of the windows and dialogs.
#include <QApplication>

#include "support/program_state.h"
#include "support/program_windows.h"
#include "support/seams_released.h"
#include "support/test_process.h"

int main(int argc, char* argv[]) {
    support::PrepareProcess();
    QApplication application(argc, argv);
    support::UseTheBuiltProgram();
    const support::ProgramState start;
    return support::RunTests(
        argc, argv,
        {support::DestroyProgramWindows, [&start] { start.Restore(); }, support::ExpectSeamsReleased});
}
