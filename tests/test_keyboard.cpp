// The windows used from the keyboard alone: Tab goes through the controls in the order they stand on the
// screen and leaves lists, Return presses the button that a window offers.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>

#include "logic/l10n/tamsel_basic.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/root_url_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"
#include "ui/preferences/preferences_dialog.h"
#include "ui/text_area.h"

namespace {

// Waits until the window is reported active, since keys sent before that could find no focus
// widget; the ASSERT ends only this helper, not the calling test.
void ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Sends the key to whatever holds focus and returns the new focus holder, so a test can compare
// where Tab or Return led; with no focus it records a failure and returns null.
QWidget* PressOnFocused(Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, nullptr);
    if (focused != nullptr) QTest::keyClick(focused, key);
    return QApplication::focusWidget();
}

// The dialog is one shared instance, so its rows, nicknames and selection are reset to two known
// rows before each use.
DlgRootUrlChange& RootDialogWithTwoRows() {
    DlgRootUrlChange& dialog = DlgRootUrlChange::Instance();
    dialog.RootAdr = {"mySite/", "mirror.example.net/"};
    dialog.NickName = {"Actual site", "Mirror"};
    dialog.SelectedRoot = 0;
    return dialog;
}

// Tab from the list moves forward to PBAdd and Backtab back to PBCancel instead of stepping
// between cells; focus is put back on the list between the two presses.
TEST(Keyboard, TabLeavesTheRootUrlListForTheButtonsBesideIt) {
    TamselBasic::ApplyLanguage(0);
    DlgRootUrlChange& dialog = RootDialogWithTwoRows();
    ShowActive(dialog);
    dialog.LBRoot->setCurrentCell(0, 0);
    dialog.LBRoot->setFocus();

    EXPECT_EQ(PressOnFocused(Qt::Key_Tab), dialog.PBAdd);
    dialog.LBRoot->setFocus();
    EXPECT_EQ(PressOnFocused(Qt::Key_Backtab), dialog.PBCancel);
}

// A cell's editor is opened and its text replaced by typing, then left with Tab or Backtab: the
// typed text must be committed to the item and every editor hidden, not left open behind the
// button that gets focus.
TEST(Keyboard, TabInACellBeingEditedKeepsTheTextAndLeavesTheList) {
    TamselBasic::ApplyLanguage(0);
    DlgRootUrlChange& dialog = RootDialogWithTwoRows();
    ShowActive(dialog);
    const struct {
        Qt::Key key;
        QPushButton* reached;
    } cases[] = {{Qt::Key_Tab, dialog.PBAdd}, {Qt::Key_Backtab, dialog.PBCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        dialog.LBRoot->setFocus();
        dialog.LBRoot->setCurrentCell(1, 1);
        dialog.LBRoot->editItem(dialog.LBRoot->item(1, 1));
        // The item editor holds focus once editing starts, which is how the test reaches it.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "Backup");

        EXPECT_EQ(PressOnFocused(c.key), c.reached);
        EXPECT_EQ(dialog.LBRoot->item(1, 1)->text(), "Backup");
        for (const QLineEdit* open : dialog.LBRoot->findChildren<QLineEdit*>()) {
            EXPECT_FALSE(open->isVisible()) << "the cell is still being edited";
        }
    }
}

TEST(Keyboard, ThePreferencesAreTabbedThroughInTheOrderOnTheScreen) {
    TamselBasic::ApplyLanguage(0);
    PrefsDlg& dialog = PrefsDlg::Instance();
    ShowActive(dialog);

    // Collects the dialog's direct children that are visible and take Tab focus, then orders them
    // top to bottom and left to right by position; stable_sort keeps the findChildren order for
    // equal positions.
    QList<QWidget*> onScreen;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->isVisibleTo(&dialog) && widget->focusPolicy() & Qt::TabFocus &&
            widget->parentWidget() == &dialog) {
            onScreen << widget;
        }
    }
    std::stable_sort(onScreen.begin(), onScreen.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    // At least five controls, so the order check covers a real sequence.
    ASSERT_GE(onScreen.size(), 5);

    onScreen.first()->setFocus();
    QList<QWidget*> tabbed{QApplication::focusWidget()};
    // From the first control, size-1 Tabs must visit the rest in screen order; one more Tab must
    // wrap to the first.
    for (int i = 1; i < onScreen.size(); ++i) tabbed << PressOnFocused(Qt::Key_Tab);
    EXPECT_EQ(tabbed, onScreen);
    EXPECT_EQ(PressOnFocused(Qt::Key_Tab), onScreen.first()) << "Tab goes round";
}

// The window is put at the Info.plist stage with a minimal plist and a folder name, so typing
// "Beta" enables Update. Return in the field must then apply it, putting /Beta/XMy_App.xml into
// EditField1, disable Update again and leave focus in the field.
TEST(Keyboard, ReturnInTheFolderFieldPressesUpdate) {
    TamselBasic::ApplyLanguage(0);
    MW& mw = MW::Instance();
    mw.PrgNameSS = "My_App";
    mw.Version = "1.2.3";
    mw.gEdit = Stage::InfoPlist;
    mw.EditField2->SetText("<plist>\n<dict>\n</dict>\n</plist>\n");
    mw.EFFolderName->setText("My_App");
    mw.SetUpInfoPLIST();
    mw.CanChange = true;
    ShowActive(mw);
    mw.EFFolderName->setFocus();
    mw.EFFolderName->selectAll();
    QTest::keyClicks(mw.EFFolderName, "Beta");
    ASSERT_TRUE(mw.PBUpdate->isEnabled());
    ASSERT_FALSE(mw.EditField1->Text().contains("/Beta/"));

    PressOnFocused(Qt::Key_Return);

    EXPECT_TRUE(mw.EditField1->Text().contains("/Beta/XMy_App.xml")) << mw.EditField1->Text().toStdString();
    EXPECT_FALSE(mw.PBUpdate->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), mw.EFFolderName);
}

// Return in a dialog, wherever the focus stands when it opens or in its text fields, presses its default
// button, which closes it.
TEST(Keyboard, ReturnPressesTheDefaultButtonOfEveryDialog) {
    TamselBasic::ApplyLanguage(0);
    // Each case gives a dialog and optionally the widget to focus first; every dialog must have
    // exactly one default button, and Return from that focus must hide it.
    const struct {
        const char* name;
        std::function<QDialog&()> dialog;
        std::function<QWidget*(QDialog&)> focus;  // nullptr: where the dialog puts it
    } cases[] = {
        {"about", []() -> QDialog& { return AboutDlg::Instance(); }, nullptr},
        {"root URLs", []() -> QDialog& { return RootDialogWithTwoRows(); }, nullptr},
        {"root URLs, in the list", []() -> QDialog& { return RootDialogWithTwoRows(); },
         [](QDialog&) -> QWidget* { return DlgRootUrlChange::Instance().LBRoot; }},
        {"preferences", []() -> QDialog& { return PrefsDlg::Instance(); }, nullptr},
        {"preferences, in the root field", []() -> QDialog& { return PrefsDlg::Instance(); },
         [](QDialog&) -> QWidget* { return PrefsDlg::Instance().EFRoot; }},
        {"version numbers", []() -> QDialog& { return WAskVersions::Instance(); }, nullptr},
        {"version numbers, in a field", []() -> QDialog& { return WAskVersions::Instance(); },
         [](QDialog&) -> QWidget* { return WAskVersions::Instance().TFLinux; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog& dialog = c.dialog();
        const auto buttons = dialog.findChildren<QPushButton*>();
        EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(),
                                [](const QPushButton* b) { return b->isDefault(); }),
                  1);
        ShowActive(dialog);
        if (c.focus) c.focus(dialog)->setFocus();

        PressOnFocused(Qt::Key_Return);

        EXPECT_FALSE(dialog.isVisible());
        // The dialogs are shared instances, so one left open by a failed case is hidden before the
        // next case shows it.
        dialog.hide();
    }
}

}  // namespace
