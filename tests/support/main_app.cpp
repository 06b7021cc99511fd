// The main of the tests of the whole program: its Qt application object connects the layers as in the
// program, with Qt's user interaction, network and page set-up as the seams' defaults.
#include "app/app.h"
#include "app/guarded_application.h"
#include "support/program_state.h"
#include "support/program_windows.h"
#include "support/seams_released.h"
#include "support/test_process.h"

namespace {

// The application object as before its start-up procedure.
void ResetApplicationObject() {
    App& app = App::Instance();
    static_cast<AppState&>(app) = AppState{};
    static_cast<RootUrls&>(app) = RootUrls{};
}

}  // namespace

int main(int argc, char* argv[]) {
    support::PrepareProcess();
    GuardedApplication application(argc, argv);
    support::UseTheBuiltProgram();
    const support::ProgramState start;
    return support::RunTests(
        argc, argv,
        {support::DestroyProgramWindows, ResetApplicationObject, [&start] { start.Restore(); },
         [&application] { application.SpeakLanguageInForce(); }, support::ExpectSeamsReleased});
}
