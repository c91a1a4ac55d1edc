#include "Platform/Dispatch/Timer.hpp"

#include <algorithm>

namespace platform {

std::shared_ptr<Timer> Timer::scheduled(double interval, Repeats repeats, Callback callback) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(callback)));
    timer->arm();
    return timer;
}

void Timer::arm() {
    // A repeating timer of no interval would spin; the platform clamps it to a tiny one.
    double delay = repeats_ == Repeats::Yes ? std::max(interval_, 0.0001) : interval_;
    // The scheduled task keeps the timer alive, as the run loop keeps a platform timer.
    token_ = RunLoop::main().schedule(delay, [self = shared_from_this()] {
        if (!self->valid_) return;
        if (self->repeats_ == Repeats::Yes) self->arm();
        auto callback = self->callback_;
        if (callback) callback(*self);
        if (self->repeats_ == Repeats::No) {
            self->valid_ = false;
            self->callback_ = nullptr;
        }
    });
}

void Timer::fire() {
    if (!valid_) return;
    auto callback = callback_;
    if (repeats_ == Repeats::No) invalidate();
    if (callback) callback(*this);
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    RunLoop::main().cancelScheduled(token_);
    callback_ = nullptr;
}

}  // namespace platform
