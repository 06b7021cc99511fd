/*
 * Drives the shared root-list dialog through its own widgets, as a user would, and checks the
 * table, the selection and the values it hands back. Show fills RootAdr, NickName and SelectedRoot
 * before showing the instance, and the table is built from those fields. The helpers read the
 * table back as (root, nickname) pairs and selected rows, and send real mouse and activation
 * events to it. Ok copies the table into RootAdr and NickName, while Cancel, the close box and
 * reactivation leave the fields as they were and show them again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <ostream>
#include <utility>
#include <vector>

#include "ui/dialogs/root_url_dialog.h"

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

// The dialog is one shared instance for every test, so Show hides it and resets all three fields
// before showing it again; a test that leaves it open does not leak its rows into the next.
DlgRootUrlChange& Show(const QStringList& roots, const QStringList& nickNames, int selected) {
    DlgRootUrlChange& dialog = DlgRootUrlChange::Instance();
    dialog.hide();
    dialog.RootAdr = roots;
    dialog.NickName = nickNames;
    dialog.SelectedRoot = selected;
    dialog.show();
    return dialog;
}

DlgRootUrlChange& ShowThree(int selected) {
    return Show({"a.com/", "b.com/", "c.com/"}, {"A", "B", "C"}, selected);
}

// Reads column 0 as the root and column 1 as the nickname, top to bottom, so a swapped or lost
// pair shows up in the comparison.
Rows RowsOf(const DlgRootUrlChange& dialog) {
    Rows rows;
    for (int row = 0; row < dialog.LBRoot->rowCount(); ++row) {
        rows.emplace_back(dialog.LBRoot->item(row, 0)->text(), dialog.LBRoot->item(row, 1)->text());
    }
    return rows;
}

// isRowSelected is true only when every column of the row is selected, so a lone selected cell
// would not count as a selected row.
std::vector<int> SelectedRowsOf(const DlgRootUrlChange& dialog) {
    std::vector<int> selected;
    for (int row = 0; row < dialog.LBRoot->rowCount(); ++row) {
        if (dialog.LBRoot->selectionModel()->isRowSelected(row, {})) selected.push_back(row);
    }
    return selected;
}

// The press and release go to the viewport at the cell's centre, where the table takes its mouse
// input, so the dialog's own click handling runs, not a direct change of its fields.
void ClickCell(QTableWidget* table, int row, int column) {
    const QPoint at = table->visualRect(table->model()->index(row, column)).center();
    const QPoint global = table->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &release);
}

// Sends WindowActivate straight to the dialog, the event on which it rebuilds the table from its
// fields.
void Reactivate(DlgRootUrlChange& dialog) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
}

// Showing selects exactly the row of SelectedRoot, shows Delete and makes the cells editable.
TEST(RootUrlDialog, ShowsTheListAndSelectsTheRootInUse) {
    DlgRootUrlChange& dialog = ShowThree(1);
    EXPECT_EQ(RowsOf(dialog), (Rows{{"a.com/", "A"}, {"b.com/", "B"}, {"c.com/", "C"}}));
    EXPECT_EQ(SelectedRowsOf(dialog), std::vector<int>{1});
    EXPECT_FALSE(dialog.PBDelete->isHidden());
    for (int column : {0, 1}) EXPECT_TRUE(dialog.LBRoot->item(2, column)->flags() & Qt::ItemIsEditable);
}

// Delete stays hidden while there is no row; Add appends "New Address/" with "Site new" and brings
// Delete back.
TEST(RootUrlDialog, AnEmptyListHidesDeleteUntilARowIsAdded) {
    DlgRootUrlChange& dialog = Show({}, {}, 0);
    EXPECT_EQ(dialog.LBRoot->rowCount(), 0);
    EXPECT_TRUE(dialog.PBDelete->isHidden());
    dialog.PBAdd->click();
    EXPECT_EQ(RowsOf(dialog), (Rows{{"New Address/", "Site new"}}));
    EXPECT_FALSE(dialog.PBDelete->isHidden());
}

// The typed text and the added row are gone after reactivation, but the click has already set
// SelectedRoot to 1, so the rebuilt table selects row 1, not the 2 the dialog was shown with.
TEST(RootUrlDialog, ReactivationDiscardsEditsNotConfirmedWithOk) {
    DlgRootUrlChange& dialog = ShowThree(2);
    dialog.LBRoot->item(0, 0)->setText("edited/");
    dialog.PBAdd->click();
    ClickCell(dialog.LBRoot, 1, 1);
    Reactivate(dialog);
    EXPECT_EQ(RowsOf(dialog), (Rows{{"a.com/", "A"}, {"b.com/", "B"}, {"c.com/", "C"}}));
    // The click moved the root in use, so the selection comes back there.
    EXPECT_EQ(dialog.SelectedRoot, 1);
    EXPECT_EQ(SelectedRowsOf(dialog), std::vector<int>{1});
}

// Either column selects the whole row, and each click replaces the earlier selection.
TEST(RootUrlDialog, ClickingACellSelectsOnlyItsRowAndMakesItTheRootInUse) {
    DlgRootUrlChange& dialog = ShowThree(0);
    ClickCell(dialog.LBRoot, 2, 1);
    EXPECT_EQ(dialog.SelectedRoot, 2);
    EXPECT_EQ(SelectedRowsOf(dialog), std::vector<int>{2});
    ClickCell(dialog.LBRoot, 1, 0);
    EXPECT_EQ(dialog.SelectedRoot, 1);
    EXPECT_EQ(SelectedRowsOf(dialog), std::vector<int>{1});
}

// The added row is editable but not selected, and SelectedRoot keeps 1; Ok hides the dialog, sets
// IsOk and returns the rows in table order, the new one last.
TEST(RootUrlDialog, AddAppendsANewUnselectedRowThatOkReturnsLast) {
    DlgRootUrlChange& dialog = ShowThree(1);
    dialog.PBAdd->click();
    EXPECT_EQ(RowsOf(dialog).back(), (std::pair<QString, QString>{"New Address/", "Site new"}));
    EXPECT_EQ(SelectedRowsOf(dialog), std::vector<int>{1});
    EXPECT_EQ(dialog.SelectedRoot, 1);
    EXPECT_TRUE(dialog.LBRoot->item(3, 0)->flags() & Qt::ItemIsEditable);

    dialog.PBOk->click();
    EXPECT_TRUE(dialog.IsOk);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.RootAdr, (QStringList{"a.com/", "b.com/", "c.com/", "New Address/"}));
    EXPECT_EQ(dialog.NickName, (QStringList{"A", "B", "C", "Site new"}));
    EXPECT_EQ(dialog.SelectedRoot, 1);
}

// Deleting selects the row that took the deleted one's place, or the new last row when the last
// row went; a list of one keeps its row. Delete stays visible in every case.
TEST(RootUrlDialog, DeleteRemovesTheSelectedRowAndSelectsItsSuccessor) {
    struct Case {
        const char* what;
        QStringList roots;
        int selected;
        QStringList left;
        int selectedAfter;
    };
    const Case cases[] = {
        {"the only row stays", {"a.com/"}, 0, {"a.com/"}, 0},
        {"second of two", {"a.com/", "b.com/"}, 1, {"a.com/"}, 0},
        {"first of three", {"a.com/", "b.com/", "c.com/"}, 0, {"b.com/", "c.com/"}, 0},
        {"middle of three", {"a.com/", "b.com/", "c.com/"}, 1, {"a.com/", "c.com/"}, 1},
        {"last of three", {"a.com/", "b.com/", "c.com/"}, 2, {"a.com/", "b.com/"}, 1},
    };
    for (const Case& c : cases) {
        QStringList nickNames;
        // Each nickname is the upper-cased first letter of its root, "a.com/" giving "A", so the
        // loop below can tell that pairs stayed together after a delete.
        for (const QString& root : c.roots) nickNames << root.left(1).toUpper();
        DlgRootUrlChange& dialog = Show(c.roots, nickNames, c.selected);
        dialog.PBDelete->click();
        QStringList left;
        for (const auto& [root, nickName] : RowsOf(dialog)) {
            left << root;
            EXPECT_EQ(nickName, root.left(1).toUpper()) << c.what;  // the pairs stay together
        }
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(dialog.SelectedRoot, c.selectedAfter) << c.what;
        EXPECT_EQ(SelectedRowsOf(dialog), std::vector<int>{c.selectedAfter}) << c.what;
        EXPECT_FALSE(dialog.PBDelete->isHidden()) << c.what;
        // Cancel hides this case's dialog before the next Show.
        dialog.PBCancel->click();
    }
}

// Delete goes by the table's selection, not SelectedRoot: with the selection cleared nothing is
// removed and SelectedRoot keeps 1.
TEST(RootUrlDialog, DeleteWithoutASelectedRowChangesNothing) {
    DlgRootUrlChange& dialog = ShowThree(1);
    dialog.LBRoot->clearSelection();
    dialog.PBDelete->click();
    EXPECT_EQ(dialog.LBRoot->rowCount(), 3);
    EXPECT_EQ(dialog.SelectedRoot, 1);
}

// Ok neither trims nor checks: leading and trailing spaces, an empty nickname and a duplicate root
// all come back as typed.
TEST(RootUrlDialog, OkReturnsTheCellsExactlyAsTyped) {
    DlgRootUrlChange& dialog = ShowThree(0);
    dialog.LBRoot->item(0, 0)->setText("  spaced.org ");
    dialog.LBRoot->item(1, 1)->setText("");
    dialog.LBRoot->item(2, 0)->setText("a.com/");
    dialog.PBOk->click();
    EXPECT_TRUE(dialog.IsOk);
    EXPECT_EQ(dialog.RootAdr, (QStringList{"  spaced.org ", "b.com/", "a.com/"}));
    EXPECT_EQ(dialog.NickName, (QStringList{"A", "", "C"}));
}

TEST(RootUrlDialog, CancelAndTheCloseBoxLeaveTheListAndReportNotOk) {
    for (bool closeBox : {false, true}) {
        DlgRootUrlChange& dialog = ShowThree(0);
        // IsOk is set first so the test shows that Cancel and the close box both clear it,
        // whatever an earlier Ok left there.
        dialog.IsOk = true;
        dialog.LBRoot->item(0, 0)->setText("edited/");
        dialog.PBAdd->click();
        if (closeBox) {
            dialog.close();
        } else {
            dialog.PBCancel->click();
        }
        EXPECT_FALSE(dialog.IsOk) << closeBox;
        EXPECT_TRUE(dialog.isHidden()) << closeBox;
        EXPECT_EQ(dialog.RootAdr, (QStringList{"a.com/", "b.com/", "c.com/"})) << closeBox;
    }
}

// Escape would reject a plain QDialog; this dialog stays visible.
TEST(RootUrlDialog, EscapeDoesNotCancel) {
    DlgRootUrlChange& dialog = ShowThree(0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
