#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks the Linux and Windows version numbers of a release, proposing the Macintosh version.
class WAskVersions : public QDialog {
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
    void Activate();
    void PBOk_Action();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    WAskVersions();
};
