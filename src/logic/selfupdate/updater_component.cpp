#include "logic/selfupdate/updater_component.h"

#include <QLibrary>
#include <QSysInfo>

#include "platform/user_interaction.h"

namespace {

updater::CreateUpdaterFunction createUpdater = nullptr;

}  // namespace

bool UpdaterComponent::LoadFramework(const QString& frameworkPath) {
    if (createUpdater != nullptr) return true;
    QString folder = frameworkPath;
    if (!folder.endsWith('/')) folder += '/';
    // Kept loaded until the process ends: the updater's code must outlive every object it made.
    auto* library = new QLibrary(folder + QStringLiteral("Sparkle"));
    library->setLoadHints(QLibrary::PreventUnloadHint);
    auto create =
        reinterpret_cast<updater::CreateUpdaterFunction>(library->resolve(updater::kCreateUpdaterSymbol));
    if (create == nullptr) {
        delete library;
        return false;
    }
    createUpdater = create;
    return true;
}

bool UpdaterComponent::IsLoaded() { return createUpdater != nullptr; }

UpdaterComponent::UpdaterComponent(const Options& options) {
    if (createUpdater == nullptr)
        throw UpdaterException(QStringLiteral("The update component is not loaded."));
    updater::UpdaterSetup setup;
    setup.bundlePath = options.bundlePath;
    setup.language = options.language;
    setup.settingsFolder = options.settingsFolder;
    setup.ui = &platform::UI();
    setup.events = this;
    setup.relaunch = options.relaunch;
    setup.extraCaCertificates = options.extraCaCertificates;
    setup.networkTimeoutMs = options.networkTimeoutMs;
    setup.systemVersion = QSysInfo::productVersion();
    QString error;
    updater_.reset(createUpdater(setup, &error));
    if (!updater_) throw UpdaterException(error);
}

UpdaterComponent::~UpdaterComponent() = default;

void UpdaterComponent::checkForUpdates() {
    const QString refused = updater_->CheckForUpdates();
    if (!refused.isEmpty()) throw UpdaterException(refused);
}

void UpdaterComponent::SetLanguage(int language) { updater_->SetLanguage(language); }

bool UpdaterComponent::IsChecking() const { return updater_->IsChecking(); }
