#pragma once

#include <memory>

#include "platform/user_interaction.h"

class QProgressDialog;

namespace platform {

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
