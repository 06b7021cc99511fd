/*
 * Loads the update component at run time and wraps the updater it creates. LoadFramework must
 * succeed before any UpdaterComponent is built, because the constructor calls the creation
 * function that LoadFramework resolved, which all instances share. Each updater reports its events
 * to this object, which forwards them to the virtual Event_ methods.
 */
#include "logic/selfupdate/updater_component.h"

#include <QLibrary>
#include <QSysInfo>

namespace {

updater::CreateUpdaterFunction createUpdater = nullptr;

}  // namespace

bool UpdaterComponent::LoadFramework(const QString& frameworkPath) {
    // Cleared first, so that a failed load leaves IsLoaded false even after an earlier successful
    // load.
    createUpdater = nullptr;
    QString folder = frameworkPath;
    if (!folder.endsWith('/')) folder += '/';
    // Never unloaded: the updaters it made, and their windows, must not outlive their code.
    QLibrary library(folder + QStringLiteral("Sparkle"));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    createUpdater =
        reinterpret_cast<updater::CreateUpdaterFunction>(library.resolve(updater::kCreateUpdaterSymbol));
    return createUpdater != nullptr;
}

bool UpdaterComponent::IsLoaded() { return createUpdater != nullptr; }

UpdaterComponent::UpdaterComponent(const Options& options) {
    if (createUpdater == nullptr)
        throw UpdaterException(QStringLiteral("The update component is not loaded."));
    updater::UpdaterSetup setup;
    setup.bundlePath = options.bundlePath;
    setup.language = options.language;
    setup.settingsFolder = options.settingsFolder;
    setup.ui = options.ui;
    // The updater calls back into this object; updater_ is owned by it and destroyed with it.
    setup.events = this;
    setup.relaunch = options.relaunch;
    setup.extraCaCertificates = options.extraCaCertificates;
    setup.networkTimeoutMs = options.networkTimeoutMs;
    setup.systemVersion = QSysInfo::productVersion();
    QString error;
    updater_.reset(createUpdater(setup, &error));
    // When creation fails, the component's error text becomes the exception message.
    if (!updater_) throw UpdaterException(error);
}

UpdaterComponent::~UpdaterComponent() = default;

void UpdaterComponent::checkForUpdates() {
    // An empty string means the check was accepted, and any other text is the reason for refusing
    // it.
    const QString refused = updater_->CheckForUpdates();
    if (!refused.isEmpty()) throw UpdaterException(refused);
}

// Like checkForUpdates and IsChecking, this relies on updater_ being set, which the constructor
// guarantees by throwing otherwise.
void UpdaterComponent::SetLanguage(int language) { updater_->SetLanguage(language); }

bool UpdaterComponent::IsChecking() const { return updater_->IsChecking(); }
