/*
 * Builds the single menu bar with its File, Edit, Tools and Help menus from lists of item specs.
 * Each action is named, so that Item can find it and ApplyCaptions can look up its caption by that
 * name. The constructor builds the menus first, then connects the Edit items to the focused text
 * control and Quit to the program's quit request. Captions come from TamselBasic first and
 * SparkleModule second.
 */
#include "ui/main_menu_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "ui/program_control.h"
#include "util/single_instance.h"

namespace {

// name serves as the object name and as the key for the caption lookup; an empty shortcut means
// none.
struct ItemSpec {
    const char* name;
    QString caption;  // "-" for a separator
    const char* shortcut;
    // On macOS, Qt uses the menu role to move an item into the application menu.
    QAction::MenuRole role = QAction::NoRole;
};

void AddItems(QMenu* menu, std::initializer_list<ItemSpec> items) {
    for (const ItemSpec& spec : items) {
        // A separator is a line only: its design caption "-" would be drawn beside the line.
        const bool separator = spec.caption == "-";
        // A separator gets a name, shortcut context and role too, so Item can find it.
        QAction* action = separator ? menu->addSeparator() : menu->addAction(spec.caption);
        action->setObjectName(spec.name);
        // An empty shortcut string gives an empty key sequence, that is, no shortcut.
        action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        // As with a menu bar at the top of the screen, the shortcuts work from every window of the program.
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setMenuRole(spec.role);
        action->setEnabled(true);
    }
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, bar);
    menu->setObjectName(name);
    // The menu action carries the name as well: ApplyCaptions sets the menu's title through that
    // action's text.
    menu->menuAction()->setObjectName(name);
    bar->addMenu(menu);
    return menu;
}

// The standard editing commands act on whichever text control has the keyboard focus.
enum class EditCommand { kUndo, kCut, kCopy, kPaste, kClear, kSelectAll };

// A line edit is checked first. With any other focused widget, or none, nothing happens.
void ApplyToFocusedText(EditCommand command) {
    QWidget* focused = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        switch (command) {
            case EditCommand::kUndo: line->undo(); break;
            case EditCommand::kCut: line->cut(); break;
            case EditCommand::kCopy: line->copy(); break;
            case EditCommand::kPaste: line->paste(); break;
            case EditCommand::kClear:
                // Without a selection, del() would remove the character after the cursor, so Clear
                // acts only on selected text.
                if (line->hasSelectedText()) line->del();
                break;
            case EditCommand::kSelectAll: line->selectAll(); break;
        }
        return;
    }
    // QPlainTextEdit and QTextEdit are unrelated classes with the same method names, so this
    // generic lambda serves both.
    auto apply = [command](auto* area) {
        switch (command) {
            case EditCommand::kUndo: area->undo(); break;
            case EditCommand::kCut: area->cut(); break;
            case EditCommand::kCopy: area->copy(); break;
            case EditCommand::kPaste: area->paste(); break;
            case EditCommand::kClear: {
                // textCursor returns a copy; it has to be set back for the removal to show.
                // Without a selection, nothing is removed.
                QTextCursor cursor = area->textCursor();
                cursor.removeSelectedText();
                area->setTextCursor(cursor);
                break;
            }
            case EditCommand::kSelectAll: area->selectAll(); break;
        }
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        apply(plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
        apply(rich);
    }
}

}  // namespace

MainMenuBar& MainMenuBar::Instance() {
    // Owned by the main window once it adopts the bar; made anew when the main window took it along.
    return SingleInstance<MainMenuBar>::Get([] { return new MainMenuBar(); });
}

MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {
    setObjectName("MainMenuBar");
    BuildFileMenu();
    BuildEditMenu();
    BuildToolsMenu();
    BuildHelpMenu();

    // The menus are built before this, because Item finds the actions by name.
    const std::pair<const char*, EditCommand> editItems[] = {
        {"EditUndo", EditCommand::kUndo},     {"EditCut", EditCommand::kCut},
        {"EditCopy", EditCommand::kCopy},     {"EditPaste", EditCommand::kPaste},
        {"EditEffacer", EditCommand::kClear}, {"EditSelectAll", EditCommand::kSelectAll},
    };
    for (const auto& [name, command] : editItems) {
        // The init-capture copies the command into each connection, since the array ends with the
        // constructor.
        connect(Item(name), &QAction::triggered, this, [command = command] { ApplyToFocusedText(command); });
    }
    connect(Item("FileQuit"), &QAction::triggered, this, [] { Program().RequestQuit(); });
    l10n::FollowLanguage(this, [this] { ApplyCaptions(); });
}

void MainMenuBar::ApplyCaptions() {
    // findChildren searches the whole tree, so the actions of every menu and the menus' own
    // actions are included.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->isSeparator()) continue;
        const QString name = action->objectName();
        QString caption = TamselBasic::Caption(name);
        // When neither module has a caption for the name, the design text stays.
        if (caption.isNull()) caption = SparkleModule::Caption(name);
        if (!caption.isNull()) action->setText(caption);
    }
}

void MainMenuBar::BuildFileMenu() {
    // The & marks F as the keyboard mnemonic of the File menu.
    QMenu* menu = AddMenu(this, "FichierMenu", "&Fichier");
    AddItems(menu, {{"FileImportEdKey", QString::fromUtf8("Importer une clé EdDSA..."), ""},
                    {"FilePrtOptions", "Mise en page...", ""},
                    {"FileQuit", "Quitter", "Ctrl+Q", QAction::QuitRole}});
}

void MainMenuBar::BuildEditMenu() {
    QMenu* menu = AddMenu(this, "EditMenu", QString::fromUtf8("Édition"));
    AddItems(menu, {{"EditUndo", "Annuler", "Ctrl+Z"},
                    {"UntitledMenu1", "-", ""},
                    {"EditCut", "Couper", "Ctrl+X"},
                    {"EditCopy", "&Copier", "Ctrl+C"},
                    {"EditPaste", "Coller", "Ctrl+V"},
                    {"EditEffacer", "Effacer", ""},
                    {"UntitledMenu0", "-", ""},
                    {"EditSelectAll", QString::fromUtf8("Tout Sélectionner"), "Ctrl+A"}});
}

void MainMenuBar::BuildToolsMenu() {
    QMenu* menu = AddMenu(this, "MenuTools", "Tools");
    AddItems(menu, {{"MenuShowHideTools", "Show tools", ""}});
}

void MainMenuBar::BuildHelpMenu() {
    QMenu* menu = AddMenu(this, "AideMenu", "Aide");
    // The Preferences, About and Check Update items carry roles so that macOS can place them in
    // the application menu.
    AddItems(menu, {{"AideHelp", "Aide de Ravelstone...", "F1"},
                    {"AidePreferences", QString::fromUtf8("Préférences..."), "", QAction::PreferencesRole},
                    {"UntitledSeparator0", "-", ""},
                    {"AideApropos", QString::fromUtf8("À propos..."), "", QAction::AboutRole},
                    {"MenuCheckUpdate", "Check Update", "", QAction::ApplicationSpecificRole}});
}

QAction* MainMenuBar::Item(const QString& name) const {
    // This is a linear search over all actions; the first action with the name is returned, and
    // separators can be found as well.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName() == name) return action;
    }
    return nullptr;
}

void ShowTools(bool) {}
