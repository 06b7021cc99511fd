/*
 * Connects each menu item in the table to its App action, so triggering the item runs the matching
 * member function; the actions' return values are dropped.
 */
#include "app/menu_commands.h"

#include <QAction>

#include "app/app.h"
#include "ui/main_menu_bar.h"

void RegisterMenuHandlers(MainMenuBar& menuBar, App& app) {
    const std::pair<const char*, bool (App::*)()> handlers[] = {
        {"AidePreferences", &App::_AidePreferences_Action},
        {"AideApropos", &App::_AideApropos_Action},
        {"FilePrtOptions", &App::_FilePrtOptions_Action},
        {"FileImportEdKey", &App::_FileImportEdKey_Action},
        {"AideHelp", &App::_AideHelp_Action},
        {"MenuShowHideTools", &App::_MenuShowHideTools_Action},
        {"MenuCheckUpdate", &App::_MenuCheckUpdate_Action},
    };
    for (const auto& [name, handler] : handlers) {
        QObject::connect(menuBar.Item(name), &QAction::triggered, &app,
                         [&app, handler = handler] { (app.*handler)(); });
    }
}
