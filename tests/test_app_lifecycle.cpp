/*
 * Tests the program's start-up and quitting: the window-title text, the placement helpers that
 * centre the main window and keep windows on the screen, and what Event_Open creates and shows. It
 * also covers the quit question with its three answers, the main window's close going through that
 * question, and an exception thrown from an event handler being shown to the user while the
 * program goes on. Each case that could show a message installs a ScriptedUserInteraction, so any
 * question that was not scripted fails it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QTextEdit>

#include "app/app.h"
#include "build_version.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/scripted_user_interaction.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "ui/splash_screen.h"
#include "ui/text_area.h"

namespace {

TEST(StartUp, TheWindowTitleNamesTheProgramAndItsVersion) {
    // Version 2.0.5 with build 3 appears after the name and two spaces as "Version 2.0.5 (Build
    // 3)".
    EXPECT_EQ(App::WindowTitle(App::VersionText(2, 0, 5, 3)), "Feedsmith_II  Version 2.0.5 (Build 3)");
}

TEST(StartUp, CentresTheMainWindowTwentyPixelsBelowTheMiddle) {
    // In the first case the window is centred across the width, (1280 - 635) / 2 = 322 by integer
    // halving, and down the height, 25 + 123 = 148, and is then moved 20 lower to 168.
    EXPECT_EQ(App::CentredPosition(QRect(0, 25, 1280, 775), QSize(635, 529)), QPoint(322, 168));
    // A window larger than the screen area: negative half differences, the offset still applies.
    EXPECT_EQ(App::CentredPosition(QRect(0, 23, 1280, 777), QSize(1400, 900)), QPoint(-60, -18));
    EXPECT_EQ(App::CentredPosition(QRect(100, 0, 500, 400), QSize(635, 529)), QPoint(32, -44));
}

TEST(StartUp, TheInformationWindowSitsFivePixelsLeftOfTheMainWindow) {
    // The left edge is the main window's left, minus the information window's width, minus 5: 500
    // - 384 - 5 = 111.
    EXPECT_EQ(App::InfoWindowLeft(500, 384), 111);
    EXPECT_EQ(App::InfoWindowLeft(100, 384), -289);  // no room: the start-up keeps it on the screen
}

TEST(StartUp, AWindowIsKeptInsideTheScreenAreaMovedTheLeast) {
    const QRect area(0, 27, 1366, 741);  // 1366 x 768 under a top panel
    const QSize size(384, 446);
    const auto kept = [&area](QPoint wanted, QSize windowSize) {
        return App::KeptInside(area, QRect(wanted, windowSize));
    };
    // Each case moves only the coordinates that are out: off the right edge gives 1366 - 384 =
    // 982, and off the bottom gives 27 + 741 - 446 = 322.
    const struct {
        QPoint wanted;
        QPoint kept;
    } cases[] = {
        {{100, 200}, {100, 200}},   // inside: stays
        {{-289, 200}, {0, 200}},    // off the left edge
        {{1200, 200}, {982, 200}},  // off the right edge
        {{100, 10}, {100, 27}},     // under the panel
        {{100, 500}, {100, 322}},   // off the bottom
        {{-50, 700}, {0, 322}},     // off two edges
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kept(c.wanted, size), QRect(c.kept, size)) << c.wanted.x() << ", " << c.wanted.y();
    }
    // Larger than the area (a large scale factor): as large as the area, and inside it.
    EXPECT_EQ(kept({-40, -40}, QSize(768, 892)), QRect(0, 27, 768, 741));
    // Only too wide: the width shrinks to the area's 1366 at x 0, while y 100 and height 300
    // already fit and stay.
    EXPECT_EQ(kept({900, 100}, QSize(1500, 300)), QRect(0, 100, 1366, 300));
}

TEST(StartUp, OpensTheWindowsAndCreatesTheSettingsFolder) {
    ScriptedUserInteraction ui;
    App& app = App::Instance();
    app.Event_Open();

    // The settings folder lies under the configuration folder that the test process set in
    // XDG_CONFIG_HOME, not the user's.
    const QString expectedFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quillmarch/";
    EXPECT_EQ(app.PrefsFolder, expectedFolder);
    EXPECT_TRUE(QDir(expectedFolder).exists());
    EXPECT_EQ(app.PrefFile, expectedFolder + "MacPrefsFeedsmith_IIA.txt");
    EXPECT_EQ(app.PrefVersion, 4);
    EXPECT_FALSE(app.Quitter);
    EXPECT_FALSE(app.SomeThingHasChanged);
    EXPECT_EQ(app.RootAdr, QStringList{TamselBasic::StrAAA});
    // One nickname per root address, starting with the single default root.
    EXPECT_EQ(app.RootAdr.size(), app.NickName.size());

    // The main window waits for the splash to go away.
    MW& mw = MW::Instance();
    EXPECT_FALSE(mw.isVisible());
    EXPECT_TRUE(SplashScreen::Instance().isVisible());
    // Dismissing the splash is what shows the main window.
    SplashScreen::Instance().CacheSplashScreen();
    EXPECT_TRUE(mw.isVisible());
    EXPECT_EQ(mw.windowTitle(), App::WindowTitle(App::VersionText(BuildVersion::kMajor, BuildVersion::kMinor,
                                                                  BuildVersion::kFix, BuildVersion::kBuild)));
    EXPECT_TRUE(mw.STURLPath->text().endsWith("Program_X.X.X.zip"));
    EXPECT_EQ(mw.EditField1->geometry().topLeft(), QPoint(20, 176));

    WInfos& infos = WInfos::Instance();
    EXPECT_TRUE(infos.isVisible());
    // Left of the main window, and on the screen: the test's screen is too narrow for both side by side.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // If the screen had room for both windows, the clamping would not happen and the checks below
    // would prove nothing, so the case stops here.
    ASSERT_LT(mw.x() - infos.width() - 5, area.left());
    EXPECT_EQ(infos.x(), area.left());
    EXPECT_EQ(infos.y(), mw.y());
    EXPECT_TRUE(area.contains(infos.frameGeometry()));

    MainMenuBar& bar = MainMenuBar::Instance();
    // The tools menus start hidden, while the update check is offered.
    EXPECT_FALSE(bar.Item("MenuTools")->isVisible());
    EXPECT_FALSE(bar.Item("MenuShowHideTools")->isVisible());
    EXPECT_TRUE(bar.Item("MenuCheckUpdate")->isVisible());
}

TEST(Quitting, AsksNothingWhenNothingChanged) {
    ScriptedUserInteraction ui;
    App& app = App::Instance();
    // With nothing changed, the quit goes through without a message box and asks the interaction
    // to quit exactly once.
    EXPECT_TRUE(app.RequestQuit());
    EXPECT_TRUE(app.Quitter);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.quitRequests, 1);
}

TEST(Quitting, AsksBeforeQuittingWhenSomethingChanged) {
    struct Case {
        int answer;
        bool quits;
        bool stillChanged;
    };
    // Yes quits and clears the change flag, No quits and keeps it, and Cancel stays and keeps it.
    for (const Case& c : {Case{platform::kYesPressed, true, false}, Case{platform::kNoPressed, true, true},
                          Case{platform::kCancelPressed, false, true}}) {
        // A fresh script for each answer, so each pass fails on its own if the question is missing
        // or asked twice.
        ScriptedUserInteraction ui;
        ui.AnswerMessage(c.answer);
        App& app = App::Instance();
        app.SomeThingHasChanged = true;
        // Quitter is reset because the previous pass may have set it.
        app.Quitter = false;

        EXPECT_EQ(app.RequestQuit(), c.quits) << c.answer;
        EXPECT_EQ(app.Quitter, c.quits);
        EXPECT_EQ(app.SomeThingHasChanged, c.stillChanged);
        EXPECT_EQ(ui.quitRequests, c.quits ? 1 : 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, TamselBasic::LastWarningBeforeLiving);
        EXPECT_EQ(ui.messages[0].title, TamselBasic::Warning + "!");
        EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::kCaution);
        EXPECT_EQ(ui.messages[0].buttons, platform::MessageButtons::kYesNoCancel);
    }
}

TEST(Quitting, RewritesTheSettingsFileWhateverTheAnswer) {
    ScriptedUserInteraction ui;
    App& app = App::Instance();
    app.Event_Open();
    QFile settings(app.PrefFile);
    ASSERT_TRUE(settings.exists());

    // The file is emptied before each answer, so a nonzero size after RequestQuit shows it was
    // written again, even on Cancel.
    for (int answer : {platform::kCancelPressed, platform::kNoPressed}) {
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.close();
        ui.AnswerMessage(answer);
        app.SomeThingHasChanged = true;
        app.RequestQuit();
        EXPECT_GT(settings.size(), 0) << answer;
    }
    // The last answer, No, leaves Quitter set.
    EXPECT_TRUE(app.Quitter);
}

TEST(Quitting, ClosingTheMainWindowQuitsUnlessTheUserCancels) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kCancelPressed);
    App::Instance().SomeThingHasChanged = true;
    MW& mw = MW::Instance();
    mw.show();
    WInfos::Instance().show();

    // Closing asks the same question: Cancel refuses the close, keeps the window open and requests
    // no quit.
    EXPECT_FALSE(mw.close());
    EXPECT_TRUE(mw.isVisible());
    EXPECT_EQ(ui.quitRequests, 0);

    App::Instance().SomeThingHasChanged = false;
    EXPECT_TRUE(mw.close());  // the information window being open does not matter
    EXPECT_EQ(ui.quitRequests, 1);
}

TEST(Quitting, TheClosingProcedureRunsOnceWhenTheQuitClosesTheWindows) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kNoPressed);
    App& app = App::Instance();
    app.SomeThingHasChanged = true;
    MW& mw = MW::Instance();
    mw.show();

    // The first quit asks once and requests the quit; the close that follows is accepted without
    // asking again.
    ASSERT_TRUE(app.RequestQuit());
    // Ending the event loop closes every window, the main window included: no second question.
    EXPECT_TRUE(mw.close());
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.quitRequests, 1);
}

}  // namespace

namespace {

// Every event sent to it throws, so the exception reaches the application's error handling.
class ThrowingObject : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("disk vanished"); }
};

TEST(UnhandledErrors, AreShownAndTheProgramGoesOn) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    ThrowingObject object;
    QEvent event(QEvent::User);
    // The exception does not leave sendEvent; the event counts as not handled, and one message
    // shows the exception's text.
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("disk vanished"));
}

}  // namespace
