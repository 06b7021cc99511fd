#pragma once

#include <QTextStream>

#include "cli/cli_texts.h"
#include "platform/user_interaction.h"

namespace cli {

// The user seam without a user: messages go to the error stream after the program's name and are
// answered with OK, choosers answer "cancelled", and progress is not shown.
class ConsoleInteraction final : public platform::UserInteraction {
public:
    explicit ConsoleInteraction(QTextStream& err) : err_(err) {}

    int ShowMessage(const platform::MessageBoxRequest& request) override {
        err_ << kProgramName << ": " << request.text << Qt::endl;
        return platform::kOKPressed;
    }
    QString ChooseItemToOpen(const platform::OpenItemRequest&) override { return {}; }
    QString ChooseFolder(const platform::FolderRequest&) override { return {}; }
    void ShowModal(QDialog&) override {}
    bool OpenAddress(const QString&) override { return false; }
    bool OpenWithDefaultProgram(const QString&) override { return false; }
    bool ShowFolderInFileBrowser(const QString&) override { return false; }
    void SetBusy(bool) override {}
    void BeginProgress(const QString&) override {}
    void SetProgress(qint64, qint64) override {}
    void EndProgress() override {}
    void Quit() override {}

private:
    QTextStream& err_;
};

}  // namespace cli
