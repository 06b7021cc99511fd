#pragma once

#include <QApplication>

#include <memory>

namespace platform {
class QtNetwork;
class QtUserInteraction;
}  // namespace platform

// The Qt application of the program. It connects the layers: the user is reached through Qt's windows
// unless a test installs its own stand-in, and the windows' requests to the program go to App. An error
// that escapes an event handler is shown to the user instead of ending the process, and the program goes
// on with the next event.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<platform::QtUserInteraction> userInteraction_;
    std::unique_ptr<platform::QtNetwork> network_;
};
