#pragma once

#include <functional>
#include <memory>

namespace platform {

// A timer that runs its action once, a given time after it was started, on the interface thread.
class SingleShotTimer {
public:
    virtual ~SingleShotTimer() = default;

    // Starts (or restarts) the countdown; the action runs once when it ends, unless Stop came first.
    virtual void Start(int milliseconds, std::function<void()> action) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Makes the timers, so that tests can run time forward without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::unique_ptr<SingleShotTimer> NewSingleShotTimer() = 0;
};

// The installed clock (a test's), otherwise the system's (Qt timers of the event loop).
Clock& Timers();
void SetClock(Clock* clock);

}  // namespace platform
