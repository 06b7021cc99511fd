/*
 * Gives the event-loop Clock that the Clock seam falls back to: timers built on a single-shot
 * QTimer, and the current time in UTC. Each timer keeps the action of its last Start and runs a
 * copy of it on timeout, so the action may stop, restart or replace itself while it runs.
 */
#include "platform/timer.h"

#include <QTimer>

namespace platform {

namespace {

class QtSingleShotTimer final : public SingleShotTimer {
public:
    QtSingleShotTimer() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The action may stop or restart this timer: run a copy.
            const std::function<void()> action = action_;
            if (action) action();
        });
    }

    void Start(int milliseconds, std::function<void()> action) override {
        // Restarting before the timeout replaces the earlier action; only the last one runs.
        action_ = std::move(action);
        timer_.start(milliseconds);
    }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> action_;
};

class EventLoopClock final : public Clock {
public:
    std::unique_ptr<SingleShotTimer> NewSingleShotTimer() override {
        return std::make_unique<QtSingleShotTimer>();
    }
    QDateTime CurrentDateTime() override { return QDateTime::currentDateTimeUtc(); }
};

}  // namespace

template <>
Clock& Seam<Clock>::Fallback() {
    static EventLoopClock eventLoopClock;
    return eventLoopClock;
}

Clock& Timers() { return Seam<Clock>::Get(); }

}  // namespace platform
