#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "app/app.h"
#include "app/guarded_application.h"
#include "app/menu_commands.h"
#include "cli/command_line.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"

namespace {

QStringList ArgumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The command line runs without a display: it must not need one to start.
    if (cli::WantsCommandLine(ArgumentsOf(argc, argv))) {
        QCoreApplication application(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return cli::Run(QCoreApplication::arguments().mid(1), out, err);
    }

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
