#pragma once

#include <QApplication>

#include <memory>

class QtTranslations;

namespace platform {
class QtNetwork;
class QtUserInteraction;
}  // namespace platform

// The Qt application of the program. It connects the layers: the user is reached through Qt's windows
// unless a test installs its own stand-in, and the windows' requests to the program go to App. An error
// that escapes an event handler is shown to the user instead of ending the process, and the program goes
// on with the next event. Qt's own texts follow the interface language.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;
    // Qt's own texts in the language in force; run after every language applied.
    void SpeakLanguageInForce();

private:
    std::unique_ptr<platform::QtUserInteraction> userInteraction_;
    std::unique_ptr<platform::QtNetwork> network_;
    std::unique_ptr<QtTranslations> qtTranslations_;
};
