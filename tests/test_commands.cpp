#include <gtest/gtest.h>

#include "platform/shell.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"

namespace {

TEST(Execute, KeepsTheStandardOutputOfACommandThatSucceeds) {
    ScriptedUserInteraction ui;
    MW& mw = MW::Instance();
    EXPECT_EQ(mw.Execute("printf 'sig\\n'; echo 'a warning' >&2"), 0);
    EXPECT_EQ(mw.Result, "sig\n");
    EXPECT_EQ(ui.busyPeriods, 1);
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST(Execute, ReportsAFailureWithItsExitStatusAndKeepsTheEarlierResult) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    MW& mw = MW::Instance();
    mw.Result = "earlier";
    EXPECT_EQ(mw.Execute("echo partial; exit 3"), 3);
    EXPECT_EQ(mw.Execute("/no/such/program"), 127);
    EXPECT_EQ(mw.Result, "earlier");
    EXPECT_EQ(ui.MessageTexts(), (QStringList{"Error code: 3", "Error code: 127"}));
}

TEST(ShellPath, EscapesEveryCharacterTheShellWouldReadSpecially) {
    const std::pair<QString, QString> cases[] = {
        {"/Users/me/Sparkle Cocoa/", "/Users/me/Sparkle\\ Cocoa"},
        {"/a/Bob's App.app/", "/a/Bob\\'s\\ App.app"},
        {"/a/$(rm -rf x)&;|<>*?", "/a/\\$\\(rm\\ -rf\\ x\\)\\&\\;\\|\\<\\>\\*\\?"},
        {QString::fromUtf8("/a/Café \"x\"`y`"), QString::fromUtf8("/a/Café\\ \\\"x\\\"\\`y\\`")},
        {"/", "/"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(platform::ShellPath(path), expected) << path.toStdString();
}

TEST(ShellPath, ThePathSurvivesTheShellUnchanged) {
    const QString hostile = QString::fromUtf8("/tmp/x y'z\"$HOME`id`\\\nnewline;&|*?[a]{b}~!#Ü");
    const platform::ShellResult outcome =
        platform::SystemShell().Run("printf '%s' " + platform::ShellPath(hostile));
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(QString::fromUtf8(outcome.standardOutput), hostile);
}

}  // namespace
