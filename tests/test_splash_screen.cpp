/*
 * Tests the splash screen shown at start. App::BackgroundSourceRect picks the part of a picture
 * that has the window's proportions, centred, and SetBgkPicture paints that part over the whole
 * window. Event_Open shows SplashScreen, with its white welcome texts, before the main window
 * appears. The splash gives way to MW after 6000 milliseconds of ManualClock time, or at once on a
 * click, and in both cases its timer stops. ScriptedUserInteraction and FakeNetwork take the
 * messages and network traffic that starting may cause.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include "app/app.h"
#include "build_version.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/fake_network.h"
#include "support/manual_clock.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"
#include "ui/splash_screen.h"

namespace {

TEST(SplashBackground, CropsThePictureToTheWindowsProportionsAroundItsCentre) {
    struct Case {
        QSize picture;
        QRect source;
    };
    // The splash window's size, whose proportions every source rectangle follows.
    const QSize window(500, 162);
    // For 1000 by 500, the kept height is 1000 × 162 / 500 = 324, and (500 − 324) / 2 = 88 rows
    // are cut above. For 800 by 200, the kept width is 200 × 500 / 162 ≈ 617, and (800 − 617) / 2
    // ≈ 91 columns are cut on the left.
    for (const Case& c : {
             Case{{1000, 500}, {0, 88, 1000, 324}},  // relatively taller: rows cropped
             Case{{800, 200}, {91, 0, 617, 200}},    // relatively wider: columns cropped
             Case{{500, 162}, {0, 0, 500, 162}},     // same proportions: all of it
             Case{{250, 81}, {0, 0, 250, 81}},       // smaller: scaled up whole
         }) {
        // The picture's width tells which case failed.
        EXPECT_EQ(App::BackgroundSourceRect(c.picture, window), c.source) << c.picture.width();
    }
}

// A picture whose cropped-away margins are red and whose kept part is green left, blue right.
QPixmap MarkedPicture(const QSize& size, const QRect& kept) {
    // Red fills the whole picture first. The kept rectangle is then split into a green left half
    // and a blue right half.
    QPixmap picture(size);
    picture.fill(Qt::red);
    QPainter painter(&picture);
    const int half = kept.width() / 2;
    painter.fillRect(QRect(kept.left(), kept.top(), half, kept.height()), Qt::green);
    painter.fillRect(QRect(kept.left() + half, kept.top(), kept.width() - half, kept.height()), Qt::blue);
    return picture;
}

TEST(SplashBackground, FillsTheWholeWindowWithTheCroppedPartOnly) {
    ScriptedUserInteraction ui;
    SplashScreen& splash = SplashScreen::Instance();
    // The same pictures and kept rectangles as the first two cropping cases.
    for (const auto& [size, kept] : {std::pair{QSize(1000, 500), QRect(0, 88, 1000, 324)},
                                     std::pair{QSize(800, 200), QRect(91, 0, 617, 200)}}) {
        // Given the splash window, the window brush of its palette then holds the cropped part,
        // scaled to 500 by 162.
        App::Instance().SetBgkPicture(MarkedPicture(size, kept), &splash);

        ASSERT_TRUE(splash.autoFillBackground());
        const QImage background = splash.palette().brush(QPalette::Window).texture().toImage();
        ASSERT_EQ(background.size(), QSize(500, 162));
        // No red anywhere along the edges: nothing of the margins and no letterbox.
        for (const QPoint corner : {QPoint(0, 0), QPoint(499, 0), QPoint(0, 161), QPoint(499, 161),
                                    QPoint(1, 80), QPoint(498, 80), QPoint(250, 1), QPoint(250, 160)}) {
            const QColor colour = background.pixelColor(corner);
            EXPECT_LT(colour.red(), 60) << size.width() << " at " << corner.x() << "," << corner.y();
        }
        // Green near the left edge and blue near the right show that the kept part spans the
        // window in its own orientation.
        EXPECT_GT(background.pixelColor(10, 80).green(), 200);
        EXPECT_GT(background.pixelColor(490, 80).blue(), 200);
    }
}

TEST(SplashBackground, AMissingPictureLeavesThePlainWindow) {
    ScriptedUserInteraction ui;
    SplashScreen& splash = SplashScreen::Instance();
    // A null picture turns background filling off. The calls with no window, with and without a
    // picture, need only return.
    App::Instance().SetBgkPicture(QPixmap(), &splash);
    EXPECT_FALSE(splash.autoFillBackground());
    App::Instance().SetBgkPicture(QPixmap(), nullptr);
    App::Instance().SetBgkPicture(MarkedPicture({10, 10}, {0, 0, 10, 10}), nullptr);
}

TEST(SplashScreen, IsABorderlessCentredWindowWithTheWelcomeInWhite) {
    ScriptedUserInteraction ui;
    FakeNetwork network;
    ManualClock clock;
    App& app = App::Instance();
    // Starts the program as at launch: the splash is shown and the main window is not.
    app.Event_Open();

    SplashScreen& splash = SplashScreen::Instance();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(MW::Instance().isVisible());
    EXPECT_EQ(splash.size(), QSize(500, 162));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.ImageWell1->geometry(), QRect(20, 14, 128, 128));

    // The expected title is built from the build's version numbers, so it follows any change to
    // them.
    const QString title = App::WindowTitle(App::VersionText(BuildVersion::kMajor, BuildVersion::kMinor,
                                                            BuildVersion::kFix, BuildVersion::kBuild));
    EXPECT_EQ(splash.STSplash->text(), "Wellcome in\n" + title + " !");
    EXPECT_EQ(splash.STInfos->text(), "Click in the window to start...");
    for (const QLabel* label : {splash.STSplash, splash.STInfos}) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white))
            << label->objectName().toStdString();
    }
    const QFont font = splash.STSplash->font();
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.pixelSize(), 24);
    // Arial, or the font with Arial's metrics that the project installs.
    EXPECT_TRUE(QStringList({"Arial", "Liberation Sans"}).contains(QFontInfo(font).family()))
        << QFontInfo(font).family().toStdString();
}

TEST(SplashScreen, ThePicturesOfTheBundleAreReadable) {
    // The Resources folder of the bundle found at FEEDSMITH_BUNDLE_DIR.
    const QString resources = QStringLiteral(FEEDSMITH_BUNDLE_DIR) + "/Contents/Resources/";
    const QPixmap dog(resources + "A Dog.jpg");
    const QPixmap icon(resources + "Icon128.jpg");
    EXPECT_EQ(icon.size(), QSize(128, 128));
    ASSERT_FALSE(dog.isNull());
    // Large enough to cover the splash window without being blown up.
    EXPECT_GE(dog.width(), 500);
    EXPECT_GE(dog.height(), 162);
}

TEST(SplashScreen, GivesWayToTheMainWindowAfterSixSeconds) {
    ScriptedUserInteraction ui;
    FakeNetwork network;
    ManualClock clock;
    App::Instance().Event_Open();
    SplashScreen& splash = SplashScreen::Instance();

    // One millisecond before the 6000 millisecond delay, the splash is still up. The last
    // millisecond switches to the main window.
    clock.Advance(5999);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(MW::Instance().isVisible());
    clock.Advance(1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(MW::Instance().isVisible());
    EXPECT_FALSE(splash.TimerSplash->IsActive());
}

// With the check for updates at start, its advice is asked while the splash is up; the main window that
// the splash then shows must not cover the box that it waits for.
TEST(SplashScreen, AMessageAskedMeanwhileStaysAboveTheMainWindowItShows) {
    ManualClock clock;
    SplashScreen& splash = SplashScreen::Instance();
    MW& mw = MW::Instance();
    // Shows the splash and starts its timer directly, without Event_Open.
    splash.ShowAndStartTimer();
    QMessageBox advice(QMessageBox::NoIcon, {}, QStringLiteral("Advice"), QMessageBox::Ok);
    // open returns at once, so the clock can be advanced while the box waits.
    advice.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&advice));

    clock.Advance(SplashScreen::kDelayMilliseconds);
    ASSERT_TRUE(mw.isVisible());
    QTest::qWait(50);  // the window system's activation events

    EXPECT_TRUE(advice.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &advice);
    EXPECT_EQ(QApplication::activeWindow(), &advice);
    // The shown main window is the box's transient parent, which keeps the box above it.
    EXPECT_EQ(advice.windowHandle()->transientParent(), mw.windowHandle());
}

TEST(SplashScreen, AClickShowsTheMainWindowAtOnceAndTheTimerStaysQuiet) {
    ScriptedUserInteraction ui;
    FakeNetwork network;
    ManualClock clock;
    App::Instance().Event_Open();
    SplashScreen& splash = SplashScreen::Instance();
    MW& mw = MW::Instance();

    // The click comes two seconds in, before the timer would fire.
    clock.Advance(2000);
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(300, 60));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(mw.isVisible());
    EXPECT_FALSE(splash.TimerSplash->IsActive());

    // Were the timer still running, it would show the main window again after the user hid it.
    mw.hide();
    // Well past the delay, the hidden main window stays hidden and the splash stays closed.
    clock.Advance(10000);
    EXPECT_FALSE(mw.isVisible());
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
