#pragma once
// The main run loop: drains the main queue and fires timers on the main thread. Its clock is
// real in the application and virtual in tests, where `advance(seconds)` moves time forward
// firing every timer due on the way, and `runUntilIdle()` runs until no work is left anywhere
// (main queue empty, no job on the worker pool). Posting and scheduling are safe from any
// thread; running is for the main thread only.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "Platform/Dispatch/DispatchQueue.hpp"

namespace platform {

enum class ClockMode { Real, Virtual };

class RunLoop {
public:
    using TimerToken = std::uint64_t;

    static RunLoop& main();

    // Seconds on the run loop's clock (real: since the loop was made; virtual: as advanced).
    double now() const;
    ClockMode clockMode() const;
    void setClockMode(ClockMode mode);

    void post(Task task);
    // Runs `task` on the main thread once `delay` seconds have passed; cancelable by token.
    TimerToken schedule(double delay, Task task);
    void cancelScheduled(TimerToken token);

    // Runs the main tasks queued now and the timers due now; true when something ran.
    bool runOnce();
    // Runs until there is no main task, no due timer and no worker job left.
    void runUntilIdle();
    // Virtual clock: advances time by `seconds`, firing each due timer at its own instant.
    void advance(double seconds);
    // Runs work as it arrives until `condition` holds or `timeoutSeconds` of real time pass
    // (for work that comes from outside, such as network replies). Returns the condition.
    bool runUntil(const std::function<bool()>& condition, double timeoutSeconds = 10);

    // The application's loop: runs until stop().
    void run();
    void stop();

    // Drops every queued task and timer (tests start clean).
    void resetForTesting();

private:
    RunLoop();
    bool fireOneDueTimer();
    bool hasWorkLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::multimap<std::pair<double, TimerToken>, Task> timers_;
    std::map<TimerToken, double> timerDue_;
    TimerToken nextToken_ = 1;
    ClockMode mode_ = ClockMode::Real;
    double virtualNow_ = 0;
    double realOrigin_;
    bool stopped_ = false;
};

// Puts the main run loop on a virtual clock at 0 for the scope (tests); restores the real one after.
class VirtualTimeScope {
public:
    VirtualTimeScope();
    ~VirtualTimeScope();
    VirtualTimeScope(const VirtualTimeScope&) = delete;
    VirtualTimeScope& operator=(const VirtualTimeScope&) = delete;

    void advance(double seconds) { RunLoop::main().advance(seconds); }
    void runUntilIdle() { RunLoop::main().runUntilIdle(); }
    double now() const { return RunLoop::main().now(); }
};

}  // namespace platform
