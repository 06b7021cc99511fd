/*
 * A test clock whose time moves only through Advance. Each timer it makes owns a TimerState that
 * the clock holds only weakly; the state also shares the clock's millisecond count, so Start can
 * set a deadline from it. Advance fires the due timers one at a time, in deadline order.
 */
#include "support/manual_clock.h"

#include <utility>

namespace {

class ManualTimer final : public platform::SingleShotTimer {
public:
    explicit ManualTimer(std::shared_ptr<ManualClock::TimerState> state) : state_(std::move(state)) {}

    void Start(int milliseconds, std::function<void()> action) override {
        state_->active = true;
        state_->deadline = *state_->now + milliseconds;
        state_->action = std::move(action);
    }
    void Stop() override { state_->active = false; }
    bool IsActive() const override { return state_->active; }

private:
    std::shared_ptr<ManualClock::TimerState> state_;
};

}  // namespace

ManualClock::ManualClock(QDateTime start) : start_(std::move(start)), scope_(*this) {}

ManualClock::~ManualClock() {
    for (const auto& weak : timers_) {
        if (auto state = weak.lock()) state->active = false;  // its clock is gone: time stands still
    }
}

std::unique_ptr<platform::SingleShotTimer> ManualClock::NewSingleShotTimer() {
    auto state = std::make_shared<TimerState>();
    state->now = now_;
    timers_.push_back(state);
    return std::make_unique<ManualTimer>(state);
}

void ManualClock::Advance(int milliseconds) {
    const int end = *now_ + milliseconds;
    // Fire in deadline order, each at its own time.
    for (;;) {
        std::shared_ptr<TimerState> next;
        for (const auto& weak : timers_) {
            auto state = weak.lock();
            if (state && state->active && state->deadline <= end &&
                (!next || state->deadline < next->deadline)) {
                next = state;
            }
        }
        if (!next) break;
        *now_ = next->deadline;
        next->active = false;
        const std::function<void()> action = next->action;
        // The action is copied and the timer made inactive first, so the action may restart its
        // own timer; if the new deadline is not past end, it fires in this same call.
        if (action) action();
    }
    *now_ = end;
}
