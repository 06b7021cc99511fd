#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/app.h"
#include "app/menu_commands.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/scripted_printer.h"
#include "support/scripted_user_interaction.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"

namespace {

struct MenuEntry {
    QString name;
    QString caption;
    QString shortcut;
};

TEST(MenuBar, HasTheMenusItemsCaptionsAndShortcutsInOrder) {
    const std::vector<std::pair<MenuEntry, std::vector<MenuEntry>>> expected = {
        {{"FichierMenu", "&Fichier", ""},
         {{"FileImportEdKey", QString::fromUtf8("Importer une clé EdDSA..."), ""},
          {"FilePrtOptions", "Mise en page...", ""},
          {"FileQuit", "Quitter", "Ctrl+Q"}}},
        {{"EditMenu", QString::fromUtf8("Édition"), ""},
         {{"EditUndo", "Annuler", "Ctrl+Z"},
          {"UntitledMenu1", "-", ""},
          {"EditCut", "Couper", "Ctrl+X"},
          {"EditCopy", "&Copier", "Ctrl+C"},
          {"EditPaste", "Coller", "Ctrl+V"},
          {"EditEffacer", "Effacer", ""},
          {"UntitledMenu0", "-", ""},
          {"EditSelectAll", QString::fromUtf8("Tout Sélectionner"), "Ctrl+A"}}},
        {{"MenuTools", "Tools", ""}, {{"MenuShowHideTools", "Show tools", ""}}},
        {{"AideMenu", "Aide", ""},
         {{"AideHelp", "Aide de Ravelstone...", "F1"},
          {"AidePreferences", QString::fromUtf8("Préférences..."), ""},
          {"UntitledSeparator0", "-", ""},
          {"AideApropos", QString::fromUtf8("À propos..."), ""},
          {"MenuCheckUpdate", "Check Update", ""}}},
    };

    const QList<QAction*> menus = MainMenuBar::Instance().actions();
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
    for (size_t m = 0; m < expected.size(); ++m) {
        const auto& [menuEntry, items] = expected[m];
        QAction* menuAction = menus[m];
        EXPECT_EQ(menuAction->objectName(), menuEntry.name);
        EXPECT_EQ(menuAction->text(), menuEntry.caption);
        const QList<QAction*> actions = menuAction->menu()->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << menuEntry.name.toStdString();
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(actions[i]->objectName(), items[i].name);
            EXPECT_EQ(actions[i]->isSeparator(), items[i].caption == "-");
            // A separator draws its text beside the line: it has none.
            EXPECT_EQ(actions[i]->text(), items[i].caption == "-" ? QString() : items[i].caption);
            EXPECT_EQ(actions[i]->shortcut(), QKeySequence(items[i].shortcut)) << items[i].name.toStdString();
            EXPECT_TRUE(actions[i]->isEnabled());
        }
    }
}

TEST(MenuBar, SeparatorsStayLinesOnlyInEveryLanguage) {
    MainMenuBar& bar = MainMenuBar::Instance();
    for (int language : {0, 1, 2}) {
        TamselBasic::Langage = language;
        TamselBasic::SetLangage();
        int separators = 0;
        for (QAction* action : bar.findChildren<QAction*>()) {
            if (!action->isSeparator()) continue;
            ++separators;
            EXPECT_EQ(action->text(), QString()) << action->objectName().toStdString() << " " << language;
        }
        EXPECT_EQ(separators, 3);
    }
}

TEST(MenuBar, TheQuitShortcutWorksFromTheInformationWindowToo) {
    ScriptedUserInteraction ui;
    MW::Instance().show();
    WInfos& infos = WInfos::Instance();
    infos.show();
    QApplication::setActiveWindow(&infos);
    ASSERT_EQ(QApplication::activeWindow(), &infos);

    QTest::keyClick(&infos, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ui.quitRequests, 1);
}

TEST(MenuBar, TheMainWindowUsesTheSharedMenuBar) {
    EXPECT_EQ(MW::Instance().menuBar(), &MainMenuBar::Instance());
}

TEST(MenuBar, QuitGoesThroughTheClosingProcedure) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kCancelPressed);
    App::Instance().SomeThingHasChanged = true;
    MainMenuBar::Instance().Item("FileQuit")->trigger();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.quitRequests, 0);
    EXPECT_FALSE(App::Instance().Quitter);
}

TEST(MenuBar, EditCommandsActOnTheFocusedTextControl) {
    MW& mw = MW::Instance();
    mw.show();
    QApplication::setActiveWindow(&mw);
    mw.EditField1->SetText("alpha beta");
    mw.EditField1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), mw.EditField1);

    MainMenuBar& bar = MainMenuBar::Instance();
    bar.Item("EditSelectAll")->trigger();
    EXPECT_EQ(mw.EditField1->textCursor().selectedText(), "alpha beta");
    bar.Item("EditEffacer")->trigger();
    EXPECT_EQ(mw.EditField1->Text(), "");
    bar.Item("EditUndo")->trigger();
    EXPECT_EQ(mw.EditField1->Text(), "alpha beta");

    mw.EFFolderName->setText("folder");
    mw.EFFolderName->setFocus();
    bar.Item("EditSelectAll")->trigger();
    bar.Item("EditCut")->trigger();
    EXPECT_EQ(mw.EFFolderName->text(), "");
    bar.Item("EditPaste")->trigger();
    bar.Item("EditPaste")->trigger();
    EXPECT_EQ(mw.EFFolderName->text(), "folderfolder");
    EXPECT_EQ(mw.EditField1->Text(), "alpha beta");  // the unfocused area is untouched
}

TEST(MenuBar, CommandsOfFeaturesNotYetBuiltAndTheToolsCommandChangeNothing) {
    ScriptedUserInteraction ui;
    MainMenuBar& bar = MainMenuBar::Instance();
    RegisterMenuHandlers(bar, App::Instance());
    for (const char* name : {"MenuShowHideTools", "MenuCheckUpdate"}) {
        QAction* item = bar.Item(name);
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.quitRequests, 0);
}

TEST(MenuBar, TheAboutCommandShowsTheAboutBoxModally) {
    ScriptedUserInteraction ui;
    ui.OnModal("AboutDlg", [](QDialog& dialog) {
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QPushButton*>("PBOk")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    MainMenuBar& bar = MainMenuBar::Instance();
    RegisterMenuHandlers(bar, App::Instance());
    bar.Item("AideApropos")->trigger();
    EXPECT_EQ(ui.modalDialogs, QStringList{"AboutDlg"});
    EXPECT_TRUE(ui.ScriptDone());
}

TEST(MenuBar, PreferencesOpenTheDialogAndPrinterOptionsThePageSetUp) {
    ScriptedUserInteraction ui;
    ScriptedPrinter printer;
    MainMenuBar& bar = MainMenuBar::Instance();
    RegisterMenuHandlers(bar, App::Instance());
    ui.OnModal("PrefsDlg", [](QDialog& dialog) { dialog.reject(); });
    bar.Item("AidePreferences")->trigger();
    EXPECT_EQ(ui.modalDialogs, QStringList{"PrefsDlg"});
    bar.Item("FilePrtOptions")->trigger();
    EXPECT_EQ(printer.dialogsShown, 1);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
