/*
 * Builds the one root-URL dialog the program uses, on first request, as a fixed-size modal window:
 * a two-column table where one whole row at a time can be selected, with four buttons at fixed
 * positions under it. Instance creates it lazily and registers a post routine that deletes it and
 * clears the pointer, so a later call would build a fresh one. SetHeadings turns one tab-separated
 * text into the two column labels.
 */
#include "dialogs/root_url_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <QCoreApplication>

DlgRootUrlChange& DlgRootUrlChange::Instance() {
    // Created on first use; destroyed with the application object of Qt, before Qt itself goes away.
    static DlgRootUrlChange* instance = nullptr;
    if (instance == nullptr) {
        instance = new DlgRootUrlChange();
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return *instance;
}

DlgRootUrlChange::DlgRootUrlChange()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint) {
    setObjectName("DlgRootUrlChange");
    setWindowTitle("Changement d'url racine");
    setModal(true);
    setFixedSize(600, 241);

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
    // The widths come to 392 and 164 pixels, 556 in all, four less than the table's 560.
    LBRoot->setColumnWidth(0, 560 * 70 / 100);
    LBRoot->setColumnWidth(1, 560 * 30 / 100 - 4);
    SetHeadings("Root URL\tNickname");

    auto makeButton = [this](const char* name, const QString& caption, QRect rect) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(rect);
        // Without this, a focused button would become the dialog's default, so Enter would press
        // whichever button has focus instead of PBOk.
        button->setAutoDefault(false);
        return button;
    };
    PBAdd = makeButton("PBAdd", "+", {20, 169, 80, 20});
    PBDelete = makeButton("PBDelete", "-", {500, 163, 80, 20});
    PBOk = makeButton("PBOk", "Ok", {179, 201, 80, 20});
    PBOk->setDefault(true);
    PBCancel = makeButton("PBCancel", "Cancel", {341, 201, 80, 20});
    // Tab goes Ok, Cancel, table, +, then -, whatever order the widgets were created in.
    setTabOrder(PBOk, PBCancel);
    setTabOrder(PBCancel, LBRoot);
    setTabOrder(LBRoot, PBAdd);
    setTabOrder(PBAdd, PBDelete);
}

void DlgRootUrlChange::SetHeadings(const QString& headings) {
    // section with start 1 and no end takes everything after the first tab: "A\tB\tC" gives "A"
    // and "B\tC", and a text with no tab leaves the second label empty.
    LBRoot->setHorizontalHeaderLabels({headings.section('\t', 0, 0), headings.section('\t', 1)});
}
