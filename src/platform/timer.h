#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

#include "platform/seam.h"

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

// Makes the timers and tells the date, so that tests can run time forward without waiting and know the
// date that the program writes.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::unique_ptr<SingleShotTimer> NewSingleShotTimer() = 0;
    // The date and time now, in UTC.
    virtual QDateTime CurrentDateTime() = 0;
};

// The clock of the newest ClockScope (a test's), otherwise the system's (Qt timers of the event loop).
template <>
Clock& Seam<Clock>::Fallback();
using ClockScope = Seam<Clock>::Scope;
Clock& Timers();

}  // namespace platform
