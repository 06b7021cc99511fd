#pragma once

#include "ui/dialogs/activation_filled_dialog.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks the Linux and Windows version numbers of a release, proposing the Macintosh version.
class WAskVersions : public ActivationFilledDialog {
    Q_OBJECT

public:
    static WAskVersions& Instance();

    QLabel* VerLinux = nullptr;
    QLabel* VerMac = nullptr;
    QLabel* VerWindows = nullptr;
    QLineEdit* TFLinux = nullptr;
    QLineEdit* TFWindows = nullptr;
    QPushButton* PBOk = nullptr;

    // Fills the dialog from the main window's version; runs whenever the dialog becomes active.
    void Event_Activate() override;
    void PBOk_Action();

protected:
    // OK is the only way out: Escape and the window's close box leave the dialog up.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    WAskVersions();
    void ApplyCaptions();
};
