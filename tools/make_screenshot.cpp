// Renders the program's main window, as it looks after start, into a PNG for the software centres'
// metainfo. Runs on the offscreen platform with a settings folder of its own, so that the build never
// reads or writes the settings of the user who builds.
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "app/guarded_application.h"
#include "app/menu_commands.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshot <picture.png>\n");
        return 2;
    }
    QTemporaryDir configuration;
    if (!configuration.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANGUAGE", "en");

    GuardedApplication application(argc, argv);
    App& app = App::Instance();
    RegisterMenuHandlers(MainMenuBar::Instance(), app);
    MW& mw = MW::Instance();
    app.Event_Open();
    if (!mw.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
