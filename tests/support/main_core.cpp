// The main of the tests of the layers without windows or program state: util and the update component.
#include <QCoreApplication>

#include "support/test_process.h"

int main(int argc, char* argv[]) {
    support::PrepareProcess();
    QCoreApplication application(argc, argv);
    return support::RunTests(argc, argv, {});
}
