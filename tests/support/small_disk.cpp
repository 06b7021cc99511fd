/*
 * Reruns the current case in a child test process inside a user and mount namespace of its own,
 * where a tmpfs of the requested size is mounted and its folder passed in FEEDSMITH_SMALL_DISK. A
 * probe run first finds out whether such a namespace can be made at all.
 */
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace support {

namespace {

const char* const kVariable = "FEEDSMITH_SMALL_DISK";

bool Succeeded(QProcess& process) {
    // Waits two minutes at most; a timeout, a crash or a nonzero exit all count as failure.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace

QString SmallDisk() { return qEnvironmentVariable(kVariable); }

void RunOnSmallDisk(int kilobytes) {
    QTemporaryDir mountPoint;
    // The mount point reaches the script as $1, so a path with spaces stays one argument; 512
    // kilobytes gives size=512k.
    const QString mount = QStringLiteral("mount -t tmpfs -o size=%1k none \"$1\"").arg(kilobytes);
    QProcess probe;
    probe.start("unshare", {"-Urm", "sh", "-c", mount, "sh", mountPoint.path()});
    // GTEST_SKIP marks the case skipped and returns from this function.
    if (!Succeeded(probe)) GTEST_SKIP() << "no user namespace here to mount a small file system in";

    const ::testing::TestInfo* current = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter names only this case, so the child runs just this one.
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2").arg(current->test_suite_name(), current->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // In the child, $2 is this test executable and $3 the filter; exec replaces the shell, so the
    // exit code is the test program's own.
    child.start("unshare", {"-Urm", "sh", "-c", mount + " && " + kVariable + "=\"$1\" exec \"$2\" \"$3\"",
                            "sh", mountPoint.path(), QCoreApplication::applicationFilePath(), filter});
    const bool passed = Succeeded(child);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(passed) << output.toStdString();
    // A zero exit code alone would also pass if no case ran, so the summary for exactly one passed
    // test is required too.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

}  // namespace support
