#pragma once
// A timer on the main run loop's clock: one-shot or repeating, fired on the main thread.
// The run loop keeps a scheduled timer alive until it is invalidated (or, one-shot, has fired);
// the callback gets the timer so that it can invalidate itself. Main thread only.

#include <functional>
#include <memory>

#include "Platform/Dispatch/RunLoop.hpp"

namespace platform {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;
    enum class Repeats { No, Yes };

    static std::shared_ptr<Timer> scheduled(double interval, Repeats repeats, Callback callback);

    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    // Fires now (also a one-shot timer, which is then invalidated) without changing the schedule.
    void fire();

private:
    Timer(double interval, Repeats repeats, Callback callback)
        : interval_(interval), repeats_(repeats), callback_(std::move(callback)) {}
    void arm();

    double interval_;
    Repeats repeats_;
    Callback callback_;
    bool valid_ = true;
    RunLoop::TimerToken token_ = 0;
};

}  // namespace platform
