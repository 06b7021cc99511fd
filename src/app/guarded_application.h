#pragma once

#include <QApplication>

// The Qt application of the program: an error that escapes an event handler is shown to the user
// instead of ending the process, and the program goes on with the next event.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
