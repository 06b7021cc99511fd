#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

#include "logic/selfupdate/updater_interface.h"

// The program's side of the update component ("Sparkle.framework" beside the executable), which is
// loaded at run time: a bundle without it still starts, without updates.

// Raised when the component fails; carries the message to show.
class UpdaterException : public std::runtime_error {
public:
    explicit UpdaterException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The feed entry that an event is about.
class UpdaterItem {
public:
    explicit UpdaterItem(updater::OfferedUpdate item) : item_(std::move(item)) {}
    QString title() const { return item_.title; }
    QString displayVersionString() const { return item_.displayVersionString; }
    QString signature() const { return item_.signature; }

private:
    updater::OfferedUpdate item_;
};

// An updater for the running program's own bundle. Subclasses receive its events.
class UpdaterComponent : public updater::UpdaterEvents {
public:
    // Loads the component from the framework folder; false when it is missing or unusable. Updaters
    // made afterwards come from the component loaded last.
    static bool LoadFramework(const QString& frameworkPath);
    static bool IsLoaded();

    struct Options {
        QString bundlePath;  // ending with "/"
        QString settingsFolder;
        int language = 0;
        QByteArray extraCaCertificates;
        int networkTimeoutMs = 30000;
        std::function<bool(const QString& executable)> relaunch;
        platform::UserInteraction* ui = nullptr;  // the updater's message boxes and modal windows
    };

    // Throws UpdaterException when the component is not loaded or refuses (as it does without a ui).
    explicit UpdaterComponent(const Options& options);
    ~UpdaterComponent() override;

    // Starts a check that the user sees; returns at once. Throws UpdaterException.
    void checkForUpdates();
    void SetLanguage(int language);
    bool IsChecking() const;

    virtual void Event_didFindValidUpdate(const UpdaterItem&) {}
    virtual void Event_didFinishLoadingAppcast() {}
    virtual void Event_updaterDidNotFindUpdate() {}
    virtual void Event_willInstallUpdate(const UpdaterItem&) {}

private:
    void DidFindValidUpdate(const updater::OfferedUpdate& item) override {
        Event_didFindValidUpdate(UpdaterItem(item));
    }
    void DidFinishLoadingAppcast() override { Event_didFinishLoadingAppcast(); }
    void UpdaterDidNotFindUpdate() override { Event_updaterDidNotFindUpdate(); }
    void WillInstallUpdate(const updater::OfferedUpdate& item) override {
        Event_willInstallUpdate(UpdaterItem(item));
    }
    std::unique_ptr<updater::Updater> updater_;
};
