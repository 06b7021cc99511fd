/*
 * Wires the application to the self-update module. StartSelfUpdate hands the module a user
 * interaction that looks up platform::UI() afresh on every call. It then starts the module with
 * ShowNotice as the way to report. The menu's update check reports the same way, and NoticeText
 * turns each notice kind into the message shown.
 */
#include "app/app.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"

namespace {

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

// A namespace-scope object lives as long as the program, so the pointer given to the updater stays
// valid.
CurrentUserInteraction currentUserInteraction;

QString NoticeText(const SparkleModule::Notice& notice) {
    switch (notice.kind) {
        // This kind shows a fixed English text whatever the interface language.
        case SparkleModule::NoticeKind::kNoExecutable: return QStringLiteral("Nil folder item");
        case SparkleModule::NoticeKind::kComponentMissing: return SparkleModule::StrSparkleInitError;
        case SparkleModule::NoticeKind::kCheckAtStartAdvice: return SparkleModule::StrWarningForUpdate;
        case SparkleModule::NoticeKind::kUpdaterFailed: return notice.detail;
        case SparkleModule::NoticeKind::kNotConnected: return SparkleModule::StrNotWebConnected;
    }
    // Reached only for a kind value outside the enumerators; its detail is shown.
    return notice.detail;
}

void ShowNotice(const SparkleModule::Notice& notice) { platform::ShowMessage(NoticeText(notice)); }

}  // namespace

void App::StartSelfUpdate() {
    // Set before InitSparkle so that anything it asks of the user already goes through the current
    // interaction.
    SparkleModule::UpdaterUserInteraction = &currentUserInteraction;
    SparkleModule::InitSparkle(ShowNotice);
}

// Returns what the module's update check returns, reporting its notices through ShowNotice.
bool App::_MenuCheckUpdate_Action() { return SparkleModule::MenuCheckUpdate(ShowNotice); }
