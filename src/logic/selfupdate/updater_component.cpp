#include "logic/selfupdate/updater_component.h"

#include <QLibrary>
#include <QSysInfo>

#include "platform/user_interaction.h"

namespace {

updater::CreateUpdaterFunction createUpdater = nullptr;

// Hands each call to the user interaction in force at that moment: the one of the updater's creation
// may have been replaced since (a test's script ends, another begins).
class CurrentUserInteraction final : public platform::UserInteraction {
public:
    int ShowMessage(const platform::MessageBoxRequest& request) override {
        return platform::UI().ShowMessage(request);
    }
    QString ChooseItemToOpen(const platform::OpenItemRequest& request) override {
        return platform::UI().ChooseItemToOpen(request);
    }
    QString ChooseFolder(const platform::FolderRequest& request) override {
        return platform::UI().ChooseFolder(request);
    }
    void ShowModal(QDialog& dialog) override { platform::UI().ShowModal(dialog); }
    bool OpenAddress(const QString& address) override { return platform::UI().OpenAddress(address); }
    bool OpenWithDefaultProgram(const QString& path) override {
        return platform::UI().OpenWithDefaultProgram(path);
    }
    bool ShowFolderInFileBrowser(const QString& folderPath) override {
        return platform::UI().ShowFolderInFileBrowser(folderPath);
    }
    void SetBusy(bool busy) override { platform::UI().SetBusy(busy); }
    void BeginProgress(const QString& text) override { platform::UI().BeginProgress(text); }
    void SetProgress(qint64 done, qint64 total) override { platform::UI().SetProgress(done, total); }
    void EndProgress() override { platform::UI().EndProgress(); }
    void Quit() override { platform::UI().Quit(); }
};

CurrentUserInteraction currentUserInteraction;

}  // namespace

bool UpdaterComponent::LoadFramework(const QString& frameworkPath) {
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
    setup.ui = &currentUserInteraction;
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
