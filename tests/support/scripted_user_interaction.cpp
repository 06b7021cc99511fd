/*
 * Answers the program's user interaction from a queue of scripted steps. The builder methods push
 * steps onto a deque, and each platform call first records its request, then takes the front step
 * through TakeStep and answers from it. Steps must be queued in the order the program will ask for
 * them. An empty script or a step of the wrong kind fails the case, and the call then gives a
 * cancelling answer. Steps still queued at destruction fail the case too, so every scripted answer
 * must be used.
 */
#include "support/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <utility>

namespace {
const char* KindName(int kind) {
    static const char* names[] = {"message box", "open chooser", "folder chooser", "modal dialog"};
    // Indexed by the values of the Kind enumerators, so the names must follow their declaration
    // order.
    return names[kind];
}
}  // namespace

ScriptedUserInteraction::ScriptedUserInteraction() : scope_(*this) {}

ScriptedUserInteraction::~ScriptedUserInteraction() {
    // The destructor runs at the end of the case when the object lives in the case's scope, so the
    // leftover steps fail that case.
    for (const Step& step : script_) {
        ADD_FAILURE() << "scripted " << KindName(static_cast<int>(step.kind)) << " was never shown";
    }
}

ScriptedUserInteraction& ScriptedUserInteraction::AnswerMessage(int answer,
                                                                std::function<void()> whileShown) {
    script_.push_back({Kind::kMessage, answer, {}, {}, {}, std::move(whileShown)});
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::ChooseItem(const QString& path) {
    script_.push_back({Kind::kOpenItem, 0, path, {}, {}, {}});
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::ChooseFolderAnswer(const QString& path) {
    script_.push_back({Kind::kFolder, 0, path, {}, {}, {}});
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::OnModal(const QString& dialogObjectName,
                                                          DialogAction action) {
    script_.push_back({Kind::kModal, 0, {}, dialogObjectName, std::move(action), {}});
    return *this;
}

QStringList ScriptedUserInteraction::MessageTexts() const {
    QStringList texts;
    for (const auto& message : messages) texts << message.text;
    return texts;
}

// A step of the wrong kind is still taken off the queue, so the next call is checked against the
// step after it.
bool ScriptedUserInteraction::TakeStep(Kind kind, const QString& what, Step& step) {
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(static_cast<int>(kind)) << ": " << what.toStdString();
        return false;
    }
    step = std::move(script_.front());
    script_.pop_front();
    if (step.kind != kind) {
        ADD_FAILURE() << "expected a " << KindName(static_cast<int>(step.kind)) << " but got a "
                      << KindName(static_cast<int>(kind)) << ": " << what.toStdString();
        return false;
    }
    return true;
}

int ScriptedUserInteraction::ShowMessage(const platform::MessageBoxRequest& request) {
    messages.push_back(request);
    Step step;
    // On a mismatch the box counts as cancelled; the request is already recorded, so the test can
    // still look at it.
    if (!TakeStep(Kind::kMessage, request.text, step)) return platform::kCancelPressed;
    // whileShown runs before the answer returns, so it sees the program as it is while the box is
    // up.
    if (step.whileShown) step.whileShown();
    return step.answer;
}

QString ScriptedUserInteraction::ChooseItemToOpen(const platform::OpenItemRequest& request) {
    openRequests.push_back(request);
    Step step;
    // An empty path is what the program gets when the chooser is cancelled.
    if (!TakeStep(Kind::kOpenItem, request.title, step)) return {};
    return step.path;
}

QString ScriptedUserInteraction::ChooseFolder(const platform::FolderRequest& request) {
    folderRequests.push_back(request);
    Step step;
    if (!TakeStep(Kind::kFolder, request.title, step)) return {};
    return step.path;
}

void ScriptedUserInteraction::ShowModal(QDialog& dialog) {
    modalDialogs << dialog.objectName();
    Step step;
    if (!TakeStep(Kind::kModal, dialog.objectName(), step)) return;
    // The kind matched, but the dialog must also be the one named in the script; a wrong name
    // fails the case, yet the action still runs.
    EXPECT_EQ(step.dialogName.toStdString(), dialog.objectName().toStdString());
    // The dialog is shown around the action so its widgets act as visible while the action fills
    // and clicks them, and is hidden afterwards as a closed modal would be.
    dialog.show();
    if (step.action) step.action(dialog);
    dialog.hide();
}

bool ScriptedUserInteraction::OpenAddress(const QString& address) {
    openedAddresses << address;
    return true;
}

bool ScriptedUserInteraction::OpenWithDefaultProgram(const QString& path) {
    openedFiles << path;
    // With filesOpen false, the test plays a desktop that has no program for the file.
    return filesOpen;
}

bool ScriptedUserInteraction::ShowFolderInFileBrowser(const QString& folderPath) {
    shownFolders << folderPath;
    return true;
}

void ScriptedUserInteraction::SetBusy(bool busy) {
    if (busy) {
        // Nested calls count as one period: for true, true, false, false, the depth goes 1, 2, 1,
        // 0 and busyPeriods rises once.
        if (busyDepth++ == 0) ++busyPeriods;
    } else {
        --busyDepth;
    }
}

void ScriptedUserInteraction::BeginProgress(const QString& text) {
    EXPECT_FALSE(progressShown) << "a progress window is already open";
    progressTexts << text;
    progressShown = true;
}

void ScriptedUserInteraction::SetProgress(qint64 done, qint64 total) {
    EXPECT_TRUE(progressShown) << "progress without a progress window";
    // A total of zero or less means the size is unknown, so done is only bounded when total is
    // positive.
    if (total > 0) {
        EXPECT_LE(done, total);
    }
    ++progressUpdates;
}

void ScriptedUserInteraction::EndProgress() {
    EXPECT_TRUE(progressShown) << "no progress window to close";
    progressShown = false;
}

void ScriptedUserInteraction::Quit() { ++quitRequests; }
