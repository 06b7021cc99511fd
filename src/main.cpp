#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <optional>

#include "app/app.h"
#include "app/display_watch.h"
#include "app/guarded_application.h"
#include "app/menu_commands.h"
#include "cli/command_line.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "util/files.h"

namespace {

QStringList ArgumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << files::ArgumentText(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Past a file-size limit a write fails with EFBIG, which every writer reports, instead of the signal
    // ending the program with files half-written.
    std::signal(SIGXFSZ, SIG_IGN);
    const QStringList arguments = ArgumentsOf(argc, argv);
    // The command line runs without a display: it must not need one to start.
    if (cli::WantsCommandLine(arguments)) {
        QCoreApplication application(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return cli::Run(arguments, out, err);
    }

    std::optional<DisplayWatch> displayWatch(std::in_place, cli::NoDisplayMessage(arguments));
    GuardedApplication application(argc, argv);
    displayWatch.reset();
    // The program ends only through its closing procedure, never because a window was closed.
    QApplication::setQuitOnLastWindowClosed(false);

    App& app = App::Instance();
    MainMenuBar::Instance();
    RegisterMenuHandlers(MainMenuBar::Instance(), app);
    MW& mw = MW::Instance();
    app.Event_Open();
    // The item the desktop hands over is opened as "Open an application" opens the one chosen.
    if (const std::optional<QString> item = cli::ItemToOpen(arguments)) mw.OpenOnceShown(*item);
    return QApplication::exec();
}
