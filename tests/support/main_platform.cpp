// The main of the tests of the platform seams and of their Qt sides.
#include <QApplication>

#include "support/seams_released.h"
#include "support/test_process.h"

int main(int argc, char* argv[]) {
    support::PrepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return support::RunTests(argc, argv, {support::ExpectSeamsReleased});
}
