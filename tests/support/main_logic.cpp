// The main of the tests of the program's logic. The update component that the logic loads shows windows
// of its own: the cases run with Qt Widgets' application object.
#include <QApplication>

#include "logic/selfupdate/sparkle_module.h"
#include "support/program_state.h"
#include "support/seams_released.h"
#include "support/test_process.h"

int main(int argc, char* argv[]) {
    support::PrepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The program as the build lays it out, with its update component beside the executable.
    SparkleModule::ProgramExecutablePath =
        QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Feedsmith_II");
    const support::ProgramState start;
    return support::RunTests(argc, argv, {[&start] { start.Restore(); }, support::ExpectSeamsReleased});
}
