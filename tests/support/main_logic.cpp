// The main of the tests of the program's logic. The update component that the logic loads shows windows
// of its own: the cases run with Qt Widgets' application object.
#include <QApplication>

#include "support/program_state.h"
#include "support/seams_released.h"
#include "support/test_process.h"

int main(int argc, char* argv[]) {
    support::PrepareProcess();
    QApplication application(argc, argv);
    support::UseTheBuiltProgram();
    const support::ProgramState start;
    return support::RunTests(argc, argv, {[&start] { start.Restore(); }, support::ExpectSeamsReleased});
}
