/*
 * Declares a final UserInteraction whose overrides cover messages, item and folder choosers, modal
 * dialogs, opening addresses and files, showing folders, the wait cursor and quitting.
 */
#pragma once

#include "platform/user_interaction.h"

namespace platform {

class QtUserInteraction final : public UserInteraction {
public:
    int ShowMessage(const MessageBoxRequest& request) override;
    QString ChooseItemToOpen(const OpenItemRequest& request) override;
    QString ChooseFolder(const FolderRequest& request) override;
    void ShowModal(QDialog& dialog) override;
    bool OpenAddress(const QString& address) override;
    bool OpenWithDefaultProgram(const QString& path) override;
    bool ShowFolderInFileBrowser(const QString& folderPath) override;
    void SetBusy(bool busy) override;
    void Quit() override;
};

}  // namespace platform
