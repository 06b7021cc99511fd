#pragma once

#include <QMenuBar>
#include <QString>

class QAction;

// The program's one menu bar, shared by the application and the main window. Items are addressed
// by name; the commands the program handles itself go to the application object.
class MainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    static MainMenuBar& Instance();

    // The item or menu of that name anywhere in the tree (a menu is found as its menu action);
    // null when there is none.
    QAction* Item(const QString& name) const;

    // Connects each command to its handler of the application object.
    void RegisterHandlers();

private:
    MainMenuBar();
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildToolsMenu();
    void BuildHelpMenu();
};

// Shows or hides the tools; the tools are never shown, so this changes nothing.
void ShowTools(bool show);
