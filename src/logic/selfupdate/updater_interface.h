#pragma once

// What the program and its update component share. The component is a shared library that the
// program loads at run time; it links nothing of the program, so everything it needs from it comes
// through here. Header only: both sides compile it.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {
class UserInteraction;
}

namespace updater {

// The feed entry that the events carry.
struct OfferedUpdate {
    QString title;
    QString displayVersionString;
    QString signature;  // as the feed carries it
    QString versionString;
};

// Told by the component as a check goes on; called on the interface thread.
class UpdaterEvents {
public:
    virtual ~UpdaterEvents() = default;
    virtual void DidFindValidUpdate(const OfferedUpdate& item) = 0;
    virtual void DidFinishLoadingAppcast() = 0;
    virtual void UpdaterDidNotFindUpdate() = 0;
    virtual void WillInstallUpdate(const OfferedUpdate& item) = 0;
    // Every check ends here, whatever became of it, once its last window has closed.
    virtual void CheckEnded() {}
};

struct UpdaterSetup {
    QString bundlePath;      // the running program's bundle, ending with "/"
    int language = 0;        // 0 English, 1 French, 2 German
    QString settingsFolder;  // the program's settings folder, ending with "/": skipped versions go there
    platform::UserInteraction* ui = nullptr;  // message boxes and modal windows
    UpdaterEvents* events = nullptr;
    // Ends the program's run as its quit command does and then starts the executable given; false
    // when the user kept the program open.
    std::function<bool(const QString& executable)> relaunch;
    // PEM certificates trusted besides the system's: lets a test serve its feed from its own server.
    QByteArray extraCaCertificates;
    int networkTimeoutMs = 30000;
    QString systemVersion;  // compared with a feed item's minimum system version
};

class Updater {
public:
    virtual ~Updater() = default;
    // Starts a check that the user sees and returns at once; an empty text when it started, else why not.
    virtual QString CheckForUpdates() = 0;
    virtual void SetLanguage(int language) = 0;
    virtual bool IsChecking() const = 0;
};

// The component's one entry point, looked up by name: a new updater for the setup, or nullptr with
// the reason in *error.
inline constexpr char kCreateUpdaterSymbol[] = "feedsmith_create_updater_v1";
using CreateUpdaterFunction = Updater* (*)(const UpdaterSetup& setup, QString* error);

}  // namespace updater
