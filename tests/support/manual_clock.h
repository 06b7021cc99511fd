#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/timer.h"

// A clock that moves only when the test says so: Advance runs the actions of the timers whose time has
// come, and moves the date on from start. Installs itself for its lifetime; timers made by it may outlive
// it and then never fire.
class ManualClock final : public platform::Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), Qt::UTC));
    ~ManualClock() override;

    std::unique_ptr<platform::SingleShotTimer> NewSingleShotTimer() override;
    QDateTime CurrentDateTime() override { return start_.addMSecs(*now_); }
    void Advance(int milliseconds);
    int Now() const { return *now_; }

    struct TimerState {
        bool active = false;
        int deadline = 0;
        std::function<void()> action;
        std::shared_ptr<const int> now;
    };

private:
    QDateTime start_;
    std::shared_ptr<int> now_ = std::make_shared<int>(0);
    std::vector<std::weak_ptr<TimerState>> timers_;
    platform::ClockScope scope_;
};
