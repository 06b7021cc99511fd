/*
 * Runs shell commands for the main window with the install time limit and shows the busy state
 * meanwhile. A non-zero exit status is shown to the user. On success, the standard output goes
 * into Result. Execute is RunCommand reduced to the exit status.
 */
#include "logic/bundle/sparkle_installation.h"
#include "logic/release/release_messages.h"
#include "platform/shell.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"
#include "util/text_functions.h"

int MW::Execute(const QString& command) { return RunCommand(command).exitStatus; }

platform::ShellResult MW::RunCommand(const QString& command) {
    platform::UI().SetBusy(true);
    const platform::ShellResult outcome =
        platform::SystemShell().RunWithin(command, install::kScriptTimeLimit);
    platform::UI().SetBusy(false);

    // On failure, Result keeps the output of the last command that succeeded. A timeout adds its
    // own line to the message.
    if (outcome.exitStatus != 0) {
        QString message = "Error code: " + QString::number(outcome.exitStatus);
        if (outcome.timedOut) message += text::kLineEnd + release::ScriptTimedOutText();
        platform::ShowMessage(message);
        return outcome;
    }
    // Only the standard output: a warning on standard error must never become part of a signature.
    Result = QString::fromUtf8(outcome.standardOutput);
    return outcome;
}
