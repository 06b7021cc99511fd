// Every test executable runs its cases with a real QApplication on the offscreen platform and with
// a configuration folder of its own, so that no test touches the user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/guarded_application.h"
#include "logic/selfupdate/sparkle_module.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    qputenv("LANGUAGE", "en");
    GuardedApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The program as the build lays it out, with its update component beside the executable.
    SparkleModule::ProgramExecutablePath =
        QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Feedsmith_II");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
