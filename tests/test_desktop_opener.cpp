// Handing a file to the desktop's opener: whether the user's program could be started for it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/qt_user_interaction.h"

namespace {

using namespace std::chrono_literals;

// A folder holding an opener of the test's making: a shell script that notes the file it was given and
// then runs body.
class FakeOpener {
public:
    explicit FakeOpener(const QString& body) {
        QFile script(Path());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + GivenPath() + "'\n" + body + "\n").toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    QString Folder() const { return folder_.path(); }
    QString Path() const { return folder_.filePath("xdg-open"); }
    QString GivenPath() const { return folder_.filePath("given"); }
    QString Given() const {
        QFile file(GivenPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir folder_;
};

// The opener found on the PATH is the test's, for the length of a scope.
class OpenerOnPath {
public:
    explicit OpenerOnPath(const QString& folder) : saved_(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(folder) + ':' + saved_);
    }
    ~OpenerOnPath() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

TEST(DesktopOpener, TheManualIsOpenedOnlyWhenTheOpenerSucceeds) {
    const struct {
        const char* body;
        bool opened;
    } cases[] = {
        {"exit 0", true},
        {"exit 3", false},  // no program for the file's kind
        {"exit 4", false},  // the program could not be started
        {"kill -9 $$", false},
    };
    const QString manual = QStringLiteral("/tmp/Some Folder/MacHelpFeedsmith_IIEnglish.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        FakeOpener opener(QString::fromLatin1(c.body));
        OpenerOnPath path(opener.Folder());
        platform::QtUserInteraction ui;
        EXPECT_EQ(ui.OpenWithDefaultProgram(manual), c.opened);
        EXPECT_EQ(opener.Given(), manual);
    }
}

TEST(DesktopOpener, AnOpenerThatStaysWithItsProgramHasOpenedAndGoesOn) {
    const QTemporaryDir marks;
    const QString ended = marks.filePath("ended");
    FakeOpener staying(QStringLiteral("sleep 1; echo ended > '%1'").arg(ended));
    EXPECT_TRUE(platform::OpenWithOpener(staying.Path(), "/tmp/manual.pdf", 100ms));
    EXPECT_FALSE(QFile::exists(ended)) << "the opener was waited for";
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return QFile::exists(ended); }, 5000)) << "the opener was ended";
}

TEST(DesktopOpener, AnOpenerThatCannotStartHasNotOpened) {
    EXPECT_FALSE(platform::OpenWithOpener("/nonexistent/xdg-open", "/tmp/manual.pdf", 100ms));
}

}  // namespace
