#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

#include "platform/seam.h"

namespace platform {

struct ShellResult {
    // The command's exit status; non-zero too when the shell could not be started or the command crashed.
    int exitStatus = 0;
    QByteArray standardOutput;
    QByteArray standardError;
    bool timedOut = false;  // stopped, with everything it started, when its time was up
};

// The exit status of a command stopped when its time was up, as timeout(1) gives it.
inline constexpr int kTimedOutStatus = 124;

// Runs one command line with a POSIX shell and waits for it to end.
class Shell {
public:
    virtual ~Shell() = default;
    virtual ShellResult Run(const QString& commandLine) = 0;
    // The same, stopping the command and all it started once limit has passed.
    virtual ShellResult RunWithin(const QString& commandLine, std::chrono::milliseconds limit) {
        (void)limit;
        return Run(commandLine);
    }
};

// The one of the newest ShellScope (a test's), otherwise /bin/sh.
template <>
Shell& Seam<Shell>::Fallback();
using ShellScope = Seam<Shell>::Scope;
Shell& SystemShell();

// The path as one word of a shell command line: no trailing "/", every character that the shell
// would read specially escaped with a backslash.
QString ShellPath(const QString& path);

}  // namespace platform
