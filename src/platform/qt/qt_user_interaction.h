#pragma once

#include <chrono>
#include <memory>

#include "platform/user_interaction.h"

class QProgressDialog;

namespace platform {

// Hands path to the desktop's opener program (xdg-open), which starts the user's program for it, and tells
// whether it could: false when the opener does not start, or ends with a failure within wait. Some openers
// stay until the program they started ends: one still running after wait has opened the file, and is left
// running.
bool OpenWithOpener(const QString& opener, const QString& path, std::chrono::milliseconds wait);

class QtUserInteraction final : public UserInteraction {
public:
    QtUserInteraction();
    ~QtUserInteraction() override;
    int ShowMessage(const MessageBoxRequest& request) override;
    QString ChooseItemToOpen(const OpenItemRequest& request) override;
    QString ChooseFolder(const FolderRequest& request) override;
    void ShowModal(QDialog& dialog) override;
    bool OpenAddress(const QString& address) override;
    bool OpenWithDefaultProgram(const QString& path) override;
    bool ShowFolderInFileBrowser(const QString& folderPath) override;
    void SetBusy(bool busy) override;
    void BeginProgress(const QString& text) override;
    void SetProgress(qint64 done, qint64 total) override;
    void EndProgress() override;
    void Quit() override;

private:
    std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace platform
