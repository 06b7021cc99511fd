#include "platform/shell.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"

int MW::Execute(const QString& command) { return RunCommand(command).exitStatus; }

platform::ShellResult MW::RunCommand(const QString& command) {
    platform::UI().SetBusy(true);
    const platform::ShellResult outcome = platform::SystemShell().Run(command);
    platform::UI().SetBusy(false);

    if (outcome.exitStatus != 0) {
        platform::ShowMessage("Error code: " + QString::number(outcome.exitStatus));
        return outcome;
    }
    // Only the standard output: a warning on standard error must never become part of a signature.
    Result = QString::fromUtf8(outcome.standardOutput);
    return outcome;
}
