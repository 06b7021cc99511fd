#pragma once

#include <QPixmap>
#include <QString>

#include "ui/dialogs/activation_filled_dialog.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The program's about box: icon, local IP address, version, copyright, a descriptive text, a link to
// the maker's site, a mail link and the operating system. Its texts are put in the current language
// every time it becomes active.
class AboutDlg : public ActivationFilledDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 342;

    static AboutDlg& Instance();
    static bool Exists();

    // What the dialog shows that belongs to the program as a whole; set by the application object.
    QString LongVersion;  // the program's long version text
    QString IPAdress;     // the local IP address found at start-up
    QPixmap Icon;

    QLabel* ImageWell1 = nullptr;
    QLabel* STLocalIP = nullptr;
    QLabel* STVersion = nullptr;
    QLabel* STCopyright = nullptr;
    QTextEdit* EFAbout = nullptr;
    QLabel* STUpdate = nullptr;
    QLabel* STURL = nullptr;
    QLabel* STemailTo = nullptr;
    QLabel* STmailName = nullptr;
    QLabel* STSystem = nullptr;
    QLabel* STSystemName = nullptr;
    QPushButton* PBOk = nullptr;

    // Puts the texts of the current language and the program's values in, and lays the lower part out.
    void Init();
    void Event_Activate() override { Init(); }
    void PBOk_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AboutDlg();
    void ApplyCaptions();
};
