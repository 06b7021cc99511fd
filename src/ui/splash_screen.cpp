#include "ui/splash_screen.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "platform/timer.h"
#include "ui/main_window/main_window.h"
#include "util/single_instance.h"

namespace {
const QSize kSize(500, 162);
}

SplashScreen& SplashScreen::Instance() {
    return SingleInstance<SplashScreen>::Get([] { return new SplashScreen(); });
}

bool SplashScreen::Exists() { return SingleInstance<SplashScreen>::Exists(); }

SplashScreen::SplashScreen()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      TimerSplash(platform::Timers().NewSingleShotTimer()) {
    setObjectName("SplashScreen");
    setFixedSize(kSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }

    ImageWell1 = new QLabel(this);
    ImageWell1->setObjectName("ImageWell1");
    ImageWell1->setGeometry(20, 14, 128, 128);
    ImageWell1->setAlignment(Qt::AlignCenter);

    STSplash = new QLabel(QStringLiteral("Bienvenue dans\nFeedsmith_II  Version 0.0.0 (Build 0) !"), this);
    STSplash->setObjectName("STSplash");
    STSplash->setGeometry(160, 14, 320, 126);
    STSplash->setWordWrap(true);
    // The text starts at the top so that its lines never run under the click hint below it.
    STSplash->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont splashFont;
    // Arial, or a font with the same metrics where Arial is not installed.
    splashFont.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    // 24 at the design's 72 pixels per inch: as many pixels, so that name and version fit above the hint.
    splashFont.setPixelSize(24);
    splashFont.setBold(true);
    splashFont.setItalic(true);
    STSplash->setFont(splashFont);
    STSplash->setAttribute(Qt::WA_TranslucentBackground);
    STSplash->setAutoFillBackground(false);
    SetTextColour(STSplash, Qt::white);

    STInfos = new QLabel(QStringLiteral("Cliquez dans la fenêtre pour démarrer..."), this);
    STInfos->setObjectName("STInfos");
    STInfos->setGeometry(160, 120, 320, 20);
    STInfos->setAlignment(Qt::AlignCenter);
    // An opaque band in a dark tone, so that the white hint reads on any picture.
    STInfos->setAutoFillBackground(true);
    QPalette infosPalette = STInfos->palette();
    infosPalette.setColor(QPalette::Window, QColor(24, 38, 56));
    STInfos->setPalette(infosPalette);
    SetTextColour(STInfos, Qt::black);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void SplashScreen::ShowAndStartTimer() {
    show();
    TimerSplash->Start(kDelayMilliseconds, [this] { CacheSplashScreen(); });
}

void SplashScreen::CacheSplashScreen() {
    TimerSplash->Stop();
    if (closed_) return;
    closed_ = true;
    hide();
    MW& mainWindow = MW::Instance();
    mainWindow.show();
    // A message asked while the splash was up (the advice before the check for updates at start) blocks
    // the main window: it must stay above it, not be covered by it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->window() != &mainWindow) {
        if (QWindow* handle = modal->windowHandle()) handle->setTransientParent(mainWindow.windowHandle());
        modal->raise();
        modal->activateWindow();
    }
}

void SplashScreen::mousePressEvent(QMouseEvent* event) {
    CacheSplashScreen();
    event->accept();
}
