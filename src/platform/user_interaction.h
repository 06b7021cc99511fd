#pragma once

#include <QString>

#include "platform/seam.h"

class QDialog;

namespace platform {

// Answer codes of a message box, as the rest of the program compares them.
enum MessageAnswer : int {
    kOKPressed = 1,
    kCancelPressed = 2,
    kAbortPressed = 3,
    kRetryPressed = 4,
    kIgnorePressed = 5,
    kYesPressed = 6,
    kNoPressed = 7,
};

enum class MessageButtons { kOk, kYesNo, kYesNoCancel };
enum class MessageIcon { kNone, kNote, kCaution, kStop };

struct MessageBoxRequest {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::kNone;
    MessageButtons buttons = MessageButtons::kOk;
};

struct OpenItemRequest {
    QString title;
    QString initialFolder;
};

struct FolderRequest {
    QString title;
    QString prompt;
    QString actionCaption;
    QString initialFolder;
};

// Everything that waits for the user or hands something to the desktop goes through here, so that
// tests can answer from a script.
class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    virtual int ShowMessage(const MessageBoxRequest& request) = 0;
    // An absolute path, a folder's path ending with "/"; empty when the user cancelled.
    virtual QString ChooseItemToOpen(const OpenItemRequest& request) = 0;
    virtual QString ChooseFolder(const FolderRequest& request) = 0;
    // Runs the dialog modally and returns when it has been hidden.
    virtual void ShowModal(QDialog& dialog) = 0;
    virtual bool OpenAddress(const QString& address) = 0;
    virtual bool OpenWithDefaultProgram(const QString& path) = 0;
    virtual bool ShowFolderInFileBrowser(const QString& folderPath) = 0;
    // While a long task runs on the interface thread: a wait cursor, or none again.
    virtual void SetBusy(bool busy) = 0;
    // While a long task runs: a modal window with the text and a progress bar. The task calls
    // SetProgress often (total 0: progress unknown), which also keeps the windows repainted.
    virtual void BeginProgress(const QString& text) = 0;
    virtual void SetProgress(qint64 done, qint64 total) = 0;
    virtual void EndProgress() = 0;
    // Asks the event loop to end; returns at once.
    virtual void Quit() = 0;
};

// The program-wide instance: the one of the newest UserInteractionScope (a test's script, the command
// line's console), otherwise the default that the program sets up at start (its Qt implementation).
template <>
UserInteraction& Seam<UserInteraction>::Fallback();
using UserInteractionScope = Seam<UserInteraction>::Scope;
UserInteraction& UI();
void SetDefaultUserInteraction(UserInteraction* interaction);

// Convenience for the frequent one-button message.
int ShowMessage(const QString& text, const QString& title = {}, MessageIcon icon = MessageIcon::kNone,
                MessageButtons buttons = MessageButtons::kOk);

}  // namespace platform
