#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "platform/user_interaction.h"

// Answers every message box, chooser and modal dialog from a script that the test writes in
// advance, and records what was shown. Anything the script did not expect fails the test. Installs
// itself for its lifetime.
class ScriptedUserInteraction final : public platform::UserInteraction {
public:
    using DialogAction = std::function<void(QDialog&)>;

    ScriptedUserInteraction();
    ~ScriptedUserInteraction() override;

    // --- Script ---
    // whileShown runs while the message box is up, to look at what the user sees behind it.
    ScriptedUserInteraction& AnswerMessage(int answer, std::function<void()> whileShown = {});
    ScriptedUserInteraction& ChooseItem(const QString& path);  // "" cancels the chooser
    ScriptedUserInteraction& ChooseFolderAnswer(const QString& path);
    // The action fills the dialog's fields and presses its button, synchronously.
    ScriptedUserInteraction& OnModal(const QString& dialogObjectName, DialogAction action);
    bool ScriptDone() const { return script_.empty(); }
    // false: the desktop has no program for the files handed to OpenWithDefaultProgram.
    bool filesOpen = true;

    // --- Record ---
    std::vector<platform::MessageBoxRequest> messages;
    std::vector<platform::OpenItemRequest> openRequests;
    std::vector<platform::FolderRequest> folderRequests;
    QStringList modalDialogs;
    QStringList openedAddresses;
    QStringList openedFiles;
    QStringList shownFolders;
    int quitRequests = 0;
    int busyDepth = 0;
    int busyPeriods = 0;
    QStringList progressTexts;  // one per progress window opened
    int progressUpdates = 0;
    bool progressShown = false;  // a progress window is open now

    QStringList MessageTexts() const;

    // --- platform::UserInteraction ---
    int ShowMessage(const platform::MessageBoxRequest& request) override;
    QString ChooseItemToOpen(const platform::OpenItemRequest& request) override;
    QString ChooseFolder(const platform::FolderRequest& request) override;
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
    enum class Kind { kMessage, kOpenItem, kFolder, kModal };
    struct Step {
        Kind kind;
        int answer = 0;
        QString path;
        QString dialogName;
        DialogAction action;
        std::function<void()> whileShown;
    };
    bool TakeStep(Kind kind, const QString& what, Step& step);

    std::deque<Step> script_;
    platform::UserInteractionScope scope_;
};
