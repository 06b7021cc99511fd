#pragma once

#include <QStringList>

#include "ui/dialogs/activation_filled_dialog.h"

class QPushButton;
class QTableWidget;

// Edits the list of download-server root URLs with their nicknames and picks the one in use. Works
// on its own copy of the list; the caller takes the result back when IsOk is true.
class DlgRootUrlChange : public ActivationFilledDialog {
    Q_OBJECT

public:
    static DlgRootUrlChange& Instance();

    bool IsOk = false;
    QStringList RootAdr;
    QStringList NickName;
    int SelectedRoot = 0;

    QTableWidget* LBRoot = nullptr;
    QPushButton* PBAdd = nullptr;
    QPushButton* PBDelete = nullptr;
    QPushButton* PBOk = nullptr;
    QPushButton* PBCancel = nullptr;

    // The two column headings, given as one text with a tab between them.
    void SetHeadings(const QString& headings);

    // --- Handlers ---
    // Every activation shows the list as the properties hold it: edits not confirmed with OK are lost.
    void Event_Activate() override;
    bool LBRoot_CellClick(int row, int column);
    void PBAdd_Action();
    void PBDelete_Action();
    void PBOk_Action();
    void PBCancel_Action();

    // The close box and every other way of closing the dialog count as Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DlgRootUrlChange();
    void ApplyCaptions();
    void AppendRow(const QString& root, const QString& nickName);
    void SelectOnly(int row);
};
