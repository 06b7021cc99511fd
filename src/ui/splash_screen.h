#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace platform {
class SingleShotTimer;
}

// The borderless window shown at start-up. The main window stays hidden until it goes away: at the
// first click into it, or when TimerSplash runs out, whichever comes first.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDelayMilliseconds = 6000;

    static SplashScreen& Instance();
    static bool Exists();
    ~SplashScreen() override;

    QLabel* ImageWell1 = nullptr;
    QLabel* STSplash = nullptr;
    QLabel* STInfos = nullptr;
    std::unique_ptr<platform::SingleShotTimer> TimerSplash;

    // Shows the window and starts the countdown that ends it.
    void ShowAndStartTimer();
    // Stops the countdown, hides the splash and shows the main window; harmless when run again.
    void CacheSplashScreen();

    static void SetTextColour(QLabel* label, const QColor& colour);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    SplashScreen();

    bool closed_ = false;  // the splash is shown once per run
};
