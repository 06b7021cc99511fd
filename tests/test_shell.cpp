// The shell seam's own shell: a command that outlives its time is stopped with all it started.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/shell.h"

namespace {

TEST(ProcessShell, ACommandPastItsTimeIsStoppedWithEverythingItStarted) {
    QTemporaryDir work;
    const QString pidFile = work.filePath("pid");
    const platform::ShellResult result = platform::SystemShell().RunWithin(
        "sleep 600 & echo $! > " + platform::ShellPath(pidFile) + "; echo started; wait",
        std::chrono::seconds(3));

    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitStatus, platform::kTimedOutStatus);
    EXPECT_EQ(result.standardOutput, "started\n");
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t sleeper = file.readAll().trimmed().toInt();
    ASSERT_GT(sleeper, 0);
    // Gone, or dead and not yet reaped by whoever inherited it; a killed process may take a moment to be
    // either.
    const auto state = [sleeper] {
        QFile status(QStringLiteral("/proc/%1/stat").arg(sleeper));
        return status.open(QIODevice::ReadOnly) ? QString::fromLatin1(status.readAll()).section(' ', 2, 2)
                                                : QStringLiteral("gone");
    };
    QDeadlineTimer patience(10000);
    while ((state() != "Z" && state() != "gone") && !patience.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(state() == "Z" || state() == "gone")
        << "the command's own child is stopped too: " << state().toStdString();
}

TEST(ProcessShell, ACommandWithinItsTimeEndsAsItWould) {
    const platform::ShellResult result =
        platform::SystemShell().RunWithin("echo out; echo err >&2; exit 3", std::chrono::minutes(1));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.standardOutput, "out\n");
    EXPECT_EQ(result.standardError, "err\n");
}

}  // namespace
