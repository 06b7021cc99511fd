// Renders the program's main window, with an application's Info.plist under review, into a PNG for the
// software centres' metainfo. The window is filled directly rather than through the start-up, which
// shows the splash and looks at the network: the build must neither wait nor read the settings of the
// user who builds.
#include <QApplication>

#include <cstdio>

#include "logic/l10n/tamsel_basic.h"
#include "ui/main_window/main_window.h"

#include "sample_application.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshot <picture.png>\n");
        return 2;
    }
    TamselBasic::Langage = 0;
    TamselBasic::SetLangage();
    MW& mw = MW::Instance();
    sample::ShowInfoPlistUnderReview(mw);

    if (!mw.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
