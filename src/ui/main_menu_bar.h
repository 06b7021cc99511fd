#pragma once

#include <QMenuBar>
#include <QString>

class QAction;

// The program's one menu bar, shared by the application and the main window. Items are addressed
// by name; the application object connects the commands it handles itself.
class MainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    static MainMenuBar& Instance();

    // The item or menu of that name anywhere in the tree (a menu is found as its menu action);
    // null when there is none.
    QAction* Item(const QString& name) const;

private:
    // The captions of the menus and items in the language in force.
    void ApplyCaptions();

    MainMenuBar();
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildToolsMenu();
    void BuildHelpMenu();
};

// Shows or hides the tools; the tools are never shown, so this changes nothing.
void ShowTools(bool show);
