/*
 * Runs command lines with /bin/sh through QProcess as the Shell seam's fallback, and turns paths
 * into single shell words. RunFor starts the shell in a session of its own, closes its input and
 * waits, with no limit for Run or up to the limit for RunWithin. Past the limit it kills the whole
 * process group and keeps what was written. The status is 127 when the shell cannot start, 124 on
 * timeout, 137 on a crash, otherwise the exit code.
 */
#include "platform/shell.h"

#include <QProcess>

#include <csignal>

#include <unistd.h>

namespace platform {

namespace {

class ProcessShell final : public Shell {
public:
    // -1 makes waitForFinished wait with no limit.
    ShellResult Run(const QString& commandLine) override { return RunFor(commandLine, -1); }

    ShellResult RunWithin(const QString& commandLine, std::chrono::milliseconds limit) override {
        return RunFor(commandLine, static_cast<int>(limit.count()));
    }

private:
    static ShellResult RunFor(const QString& commandLine, int milliseconds) {
        QProcess process;
        // A group of its own, so that everything the command starts can be stopped with it.
        process.setChildProcessModifier([] { setsid(); });
        process.start("/bin/sh", {"-c", commandLine});
        ShellResult result;
        if (!process.waitForStarted(-1)) {
            result.exitStatus = 127;
            result.standardError = process.errorString().toUtf8();
            return result;
        }
        // Without this, a command that reads its standard input would wait for it forever.
        process.closeWriteChannel();
        // waitForFinished also returns false when the process has already ended; the state check
        // leaves that case to the normal path below.
        if (!process.waitForFinished(milliseconds) && process.state() != QProcess::NotRunning) {
            ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
            process.waitForFinished(-1);
            result.timedOut = true;
            result.exitStatus = kTimedOutStatus;
            result.standardOutput = process.readAllStandardOutput();
            result.standardError = process.readAllStandardError();
            return result;
        }
        result.standardOutput = process.readAllStandardOutput();
        result.standardError = process.readAllStandardError();
        if (process.exitStatus() == QProcess::CrashExit) {
            // Whatever signal ended it, the status is 137, the one a shell gives for signal 9.
            result.exitStatus = 128 + 9;
        } else {
            result.exitStatus = process.exitCode();
        }
        return result;
    }
};

bool IsPlainShellCharacter(QChar c) {
    if (c.unicode() >= 0x80) return true;  // never special to a POSIX shell
    return c.isLetterOrNumber() || QStringLiteral("_-./+,:@%=").contains(c);
}

}  // namespace

template <>
Shell& Seam<Shell>::Fallback() {
    static ProcessShell processShell;
    return processShell;
}

Shell& SystemShell() { return Seam<Shell>::Get(); }

QString ShellPath(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    QString escaped;
    escaped.reserve(trimmed.size() * 2);
    for (const QChar c : trimmed) {
        if (c == '\n') {
            escaped += QStringLiteral("'\n'");  // a backslash before a line end would join lines
        } else {
            if (!IsPlainShellCharacter(c)) escaped += '\\';
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace platform
