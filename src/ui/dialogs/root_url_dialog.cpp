/*
 * A single modal dialog edits the root URL list and its nicknames in a two-column table, one row
 * per root. Each activation rebuilds the rows from RootAdr and NickName and reselects
 * SelectedRoot. Clicks, + and - change only the table and SelectedRoot, and OK copies every row
 * back into the two lists and sets IsOk before accepting. Cancel, the close box and any other
 * reject clear IsOk. A private delegate lets Tab and Backtab leave a cell being edited and move on
 * to the buttons.
 */
#include "ui/dialogs/root_url_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <functional>

#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "util/single_instance.h"

namespace {

// Tab and Backtab in a cell being edited keep its text and leave the list, as they do from the list itself:
// the keyboard then reaches the buttons.
class CellEditing : public QStyledItemDelegate {
public:
    // leave_ is called with true for Tab and false for Backtab; the dialog maps it onto
    // focusNextPrevChild.
    CellEditing(QObject* parent, std::function<void(bool next)> leave)
        : QStyledItemDelegate(parent), leave_(std::move(leave)) {}

protected:
    // commitData is emitted before closeEditor so that the typed text is written into the item
    // before the editor goes away. Returning true keeps the Tab from reaching the editor or the
    // view.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                leave_(key == Qt::Key_Tab);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void(bool next)> leave_;
};

}  // namespace

DlgRootUrlChange& DlgRootUrlChange::Instance() {
    return SingleInstance<DlgRootUrlChange>::Get([] { return new DlgRootUrlChange(); });
}

DlgRootUrlChange::DlgRootUrlChange()
    : ActivationFilledDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName("DlgRootUrlChange");
    setWindowTitle("Changement d'url racine");
    setModal(true);
    setFixedSize(600, 241);

    // The table starts with no rows; Event_Activate fills it from the lists.
    LBRoot = new QTableWidget(0, 2, this);
    LBRoot->setObjectName("LBRoot");
    LBRoot->setGeometry(20, 8, 560, 143);
    LBRoot->setSelectionMode(QAbstractItemView::SingleSelection);
    LBRoot->setSelectionBehavior(QAbstractItemView::SelectRows);
    LBRoot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBRoot->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LBRoot->setSortingEnabled(false);
    LBRoot->setDragEnabled(false);
    LBRoot->verticalHeader()->hide();
    LBRoot->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The 560-pixel table is split 70/30: 560*70/100 = 392 for the URL column and 560*30/100 - 4 =
    // 164 for the nickname column.
    LBRoot->setColumnWidth(0, 560 * 70 / 100);
    LBRoot->setColumnWidth(1, 560 * 30 / 100 - 4);
    // These built-in texts stay when the language gives no caption for the dialog or the table.
    SetHeadings("Root URL\tNickname");

    auto makeButton = [this](const char* name, const QString& caption, QRect rect) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(rect);
        // Without auto-default, a button that takes the focus does not become the default one, so
        // Return keeps going to OK alone.
        button->setAutoDefault(false);
        return button;
    };
    PBAdd = makeButton("PBAdd", "+", {20, 169, 80, 20});
    PBDelete = makeButton("PBDelete", "-", {500, 163, 80, 20});
    PBOk = makeButton("PBOk", "Ok", {179, 201, 80, 20});
    PBOk->setDefault(true);
    PBCancel = makeButton("PBCancel", "Cancel", {341, 201, 80, 20});
    // Focus order: OK, Cancel, the table, +, -.
    setTabOrder(PBOk, PBCancel);
    setTabOrder(PBCancel, LBRoot);
    setTabOrder(LBRoot, PBAdd);
    setTabOrder(PBAdd, PBDelete);

    // Tab moves between the controls, not between the cells.
    LBRoot->setTabKeyNavigation(false);
    // The delegate is parented to the table, which thus owns it.
    LBRoot->setItemDelegate(new CellEditing(LBRoot, [this](bool next) { focusNextPrevChild(next); }));
    // AnyKeyPressed starts editing the current cell as soon as the user types.
    LBRoot->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Pressing a cell, not releasing it, updates the selection and SelectedRoot.
    connect(LBRoot, &QTableWidget::cellPressed, this,
            [this](int row, int column) { LBRoot_CellClick(row, column); });
    connect(PBAdd, &QPushButton::clicked, this, [this] { PBAdd_Action(); });
    connect(PBDelete, &QPushButton::clicked, this, [this] { PBDelete_Action(); });
    connect(PBOk, &QPushButton::clicked, this, [this] { PBOk_Action(); });
    connect(PBCancel, &QPushButton::clicked, this, [this] { PBCancel_Action(); });

    l10n::FollowLanguage(this, [this] { ApplyCaptions(); });
}

// A null caption leaves the current title or headings as they are. OK and Cancel always take the
// shared texts.
void DlgRootUrlChange::ApplyCaptions() {
    const QString title = TamselBasic::Caption(objectName());
    if (!title.isNull()) setWindowTitle(title);
    const QString headings = TamselBasic::Caption(LBRoot->objectName());
    if (!headings.isNull()) SetHeadings(headings);
    PBOk->setText(TamselBasic::StrOk);
    PBCancel->setText(TamselBasic::StrCancel);
}

void DlgRootUrlChange::SetHeadings(const QString& headings) {
    // section('\t', 1) takes everything after the first tab. "Root URL\tNickname" gives "Root URL"
    // and "Nickname"; a text without a tab gives an empty second heading.
    LBRoot->setHorizontalHeaderLabels({headings.section('\t', 0, 0), headings.section('\t', 1)});
}

// The new row goes at the end, and the table owns both new items.
void DlgRootUrlChange::AppendRow(const QString& root, const QString& nickName) {
    const int row = LBRoot->rowCount();
    LBRoot->insertRow(row);
    LBRoot->setItem(row, 0, new QTableWidgetItem(root));
    LBRoot->setItem(row, 1, new QTableWidgetItem(nickName));
}

void DlgRootUrlChange::SelectOnly(int row) {
    LBRoot->clearSelection();
    // An out-of-range row, such as -1 or a SelectedRoot past the last row, leaves nothing
    // selected.
    if (row >= 0 && row < LBRoot->rowCount()) LBRoot->selectRow(row);
}

void DlgRootUrlChange::Event_Activate() {
    // Clearing the rows drops any edits that were not confirmed. value(i) gives an empty nickname
    // when NickName is shorter than RootAdr.
    LBRoot->setRowCount(0);
    for (qsizetype i = 0; i < RootAdr.size(); ++i) AppendRow(RootAdr.at(i), NickName.value(i));
    SelectOnly(SelectedRoot);
    PBDelete->setVisible(LBRoot->rowCount() > 0);
}

// The column is ignored, and the result is always false. The row comes from the table, so
// SelectedRoot stays within range.
bool DlgRootUrlChange::LBRoot_CellClick(int row, int) {
    SelectOnly(row);
    SelectedRoot = row;
    return false;
}

void DlgRootUrlChange::PBAdd_Action() {
    // The new row is neither selected nor made SelectedRoot.
    AppendRow(QStringLiteral("New Address/"), QStringLiteral("Site new"));
    PBDelete->setVisible(true);
}

void DlgRootUrlChange::PBDelete_Action() {
    const int rows = LBRoot->rowCount();
    int lastSelected = -1;
    // With single selection, at most one row is selected; -1 means none.
    for (int row = 0; row < rows; ++row) {
        if (LBRoot->selectionModel()->isRowSelected(row, {})) lastSelected = row;
    }
    // The last remaining row cannot be deleted. The same index then selects the row that followed,
    // or the new last row: with 3 rows, deleting row 2 gives min(2, 1) = 1.
    if (rows >= 2 && lastSelected >= 0) {
        LBRoot->removeRow(lastSelected);
        SelectedRoot = std::min(lastSelected, LBRoot->rowCount() - 1);
        SelectOnly(SelectedRoot);
    }
    PBDelete->setVisible(LBRoot->rowCount() > 0);
}

void DlgRootUrlChange::PBOk_Action() {
    const int rows = LBRoot->rowCount();
    RootAdr.clear();
    NickName.clear();
    // The lists are rebuilt in row order; a missing item becomes an empty string. SelectedRoot
    // keeps the value set by the last click or delete.
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem* root = LBRoot->item(row, 0);
        const QTableWidgetItem* nickName = LBRoot->item(row, 1);
        RootAdr << (root ? root->text() : QString());
        NickName << (nickName ? nickName->text() : QString());
    }
    IsOk = true;
    accept();
}

void DlgRootUrlChange::PBCancel_Action() { reject(); }

void DlgRootUrlChange::reject() {
    IsOk = false;
    QDialog::reject();
}

void DlgRootUrlChange::keyPressEvent(QKeyEvent* event) {
    // Escape does not cancel the dialog; only the Cancel button and the close box do.
    if (event->key() == Qt::Key_Escape) {
        // Skipping QDialog::keyPressEvent is what keeps Escape from calling reject; ignore leaves
        // the event unhandled.
        event->ignore();
        return;
    }
    // Other keys keep their dialog handling, such as Return pressing the default OK button.
    QDialog::keyPressEvent(event);
}
