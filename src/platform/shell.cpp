#include "platform/shell.h"

#include <QProcess>

namespace platform {

namespace {

class ProcessShell final : public Shell {
public:
    ShellResult Run(const QString& commandLine) override {
        QProcess process;
        process.start("/bin/sh", {"-c", commandLine});
        ShellResult result;
        if (!process.waitForStarted(-1)) {
            result.exitStatus = 127;
            result.standardError = process.errorString().toUtf8();
            return result;
        }
        process.closeWriteChannel();
        process.waitForFinished(-1);
        result.standardOutput = process.readAllStandardOutput();
        result.standardError = process.readAllStandardError();
        if (process.exitStatus() == QProcess::CrashExit) {
            result.exitStatus = 128 + 9;
        } else {
            result.exitStatus = process.exitCode();
        }
        return result;
    }
};

Shell* g_installed = nullptr;

bool IsPlainShellCharacter(QChar c) {
    if (c.unicode() >= 0x80) return true;  // never special to a POSIX shell
    return c.isLetterOrNumber() || QStringLiteral("_-./+,:@%=").contains(c);
}

}  // namespace

Shell& SystemShell() {
    if (g_installed == nullptr) {
        static ProcessShell processShell;
        return processShell;
    }
    return *g_installed;
}

void SetShell(Shell* shell) { g_installed = shell; }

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
