#pragma once

#include <QDialog>
#include <QEvent>

// A dialog that fills itself from the program's state every time it becomes the active window, and
// already when it is shown: activation may come later, or not at all on a platform without a window
// manager, and the dialog must be right from the first moment.
class ActivationFilledDialog : public QDialog {
public:
    using QDialog::QDialog;

    virtual void Event_Activate() = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) Event_Activate();
        return QDialog::event(event);
    }

    void showEvent(QShowEvent* event) override {
        Event_Activate();
        QDialog::showEvent(event);
    }
};
