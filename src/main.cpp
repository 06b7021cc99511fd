#include "app/app.h"
#include "app/guarded_application.h"
#include "app/menu_commands.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"

int main(int argc, char* argv[]) {
    GuardedApplication application(argc, argv);
    // The program ends only through its closing procedure, never because a window was closed.
    QApplication::setQuitOnLastWindowClosed(false);

    App& app = App::Instance();
    MainMenuBar::Instance();
    RegisterMenuHandlers(MainMenuBar::Instance(), app);
    MW::Instance();
    app.Event_Open();
    return QApplication::exec();
}
