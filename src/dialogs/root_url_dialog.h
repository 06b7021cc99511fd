#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;

// Edits the list of download-server root URLs with their nicknames and picks the one in use. Works
// on its own copy of the list; the caller takes the result back when IsOk is true.
class DlgRootUrlChange : public QDialog {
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

private:
    DlgRootUrlChange();
};
