/*
 * A task list and a timer set for the main thread, on a clock that is either steady real time
 * since the loop was made or virtual time that only advance moves. Any thread may post tasks and
 * timers under one mutex; they run outside it as main-queue tasks. run blocks until stop,
 * runUntilIdle also waits out the worker pool, advance walks virtual time through due timers, and
 * VirtualTimeScope switches a test into virtual time and back.
 */
#include "Platform/Dispatch/RunLoop.hpp"

#include <chrono>

namespace platform {
namespace {

double realSeconds() {
    using namespace std::chrono;
    // A steady clock, so wall-clock changes do not move timers.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // never destroyed: other threads may post at exit
    return *loop;
}

RunLoop::RunLoop() : realOrigin_(realSeconds()) {}

double RunLoop::now() const {
    std::lock_guard lock(mutex_);
    return mode_ == ClockMode::Virtual ? virtualNow_ : realSeconds() - realOrigin_;
}

ClockMode RunLoop::clockMode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void RunLoop::setClockMode(ClockMode mode) {
    std::lock_guard lock(mutex_);
    if (mode == mode_) return;
    if (mode == ClockMode::Virtual) {
        // Virtual time restarts at 0.
        virtualNow_ = 0;
    } else {
        // Moves the origin so that now() continues from the virtual value: leaving virtual time at
        // 5 makes now() read 5 rather than jump.
        realOrigin_ = realSeconds() - virtualNow_;
    }
    mode_ = mode;
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

RunLoop::TimerToken RunLoop::schedule(double delay, Task task) {
    TimerToken token;
    {
        std::lock_guard lock(mutex_);
        // Tokens rise, so timers due at the same moment fire in the order they were scheduled.
        token = nextToken_++;
        double now = mode_ == ClockMode::Virtual ? virtualNow_ : realSeconds() - realOrigin_;
        // A negative delay is due at once.
        double due = now + std::max(0.0, delay);
        timers_.emplace(std::make_pair(due, token), std::move(task));
        // Lets cancelScheduled rebuild the (due, token) key from the token alone.
        timerDue_[token] = due;
    }
    wake_.notify_all();
    return token;
}

void RunLoop::cancelScheduled(TimerToken token) {
    std::lock_guard lock(mutex_);
    auto found = timerDue_.find(token);
    // Tokens that already fired, were cancelled or never existed are ignored.
    if (found == timerDue_.end()) return;
    timers_.erase(std::make_pair(found->second, token));
    timerDue_.erase(found);
}

// Fires at most one timer per call and runs it outside the lock, so it may schedule or cancel
// timers; the earliest timer fires only if its due time is not after now.
bool RunLoop::fireOneDueTimer() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (timers_.empty()) return false;
        double now = mode_ == ClockMode::Virtual ? virtualNow_ : realSeconds() - realOrigin_;
        auto first = timers_.begin();
        if (first->first.first > now) return false;
        task = std::move(first->second);
        timerDue_.erase(first->first.second);
        timers_.erase(first);
    }
    detail::runTask(task, DispatchQueue::main().get());
    return true;
}

bool RunLoop::runOnce() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Tasks posted while the batch runs wait for the next round.
        batch.swap(tasks_);
    }
    bool ran = !batch.empty();
    auto* queue = DispatchQueue::main().get();
    for (auto& task : batch) {
        detail::runTask(task, queue);
        task = nullptr;
    }
    while (fireOneDueTimer()) ran = true;
    return ran;
}

bool RunLoop::hasWorkLocked() const { return !tasks_.empty(); }

// Returns once the main list is empty and no pool job is outstanding; timers that are not yet due
// do not count.
void RunLoop::runUntilIdle() {
    for (;;) {
        if (runOnce()) continue;
        long jobs = detail::outstandingPoolJobs();
        if (jobs == 0) {
            std::lock_guard lock(mutex_);
            if (!hasWorkLocked()) return;
            continue;
        }
        // Workers are busy: wait for them to finish or for the main queue to receive work.
        {
            std::unique_lock lock(mutex_);
            if (hasWorkLocked()) continue;
        }
        // A post to the main list does not signal the pool, so the 2 ms bound makes sure it is
        // noticed.
        detail::waitForPoolChange(jobs, 2);
    }
}

// Before each timer due by the target fires, virtual time moves to its due time, and timers it
// schedules within the target fire too. Starting from 0, advance(3) with timers at 1 and 2.5 fires
// them at 1 and 2.5, then stops at 3.
void RunLoop::advance(double seconds) {
    double target;
    {
        std::lock_guard lock(mutex_);
        target = virtualNow_ + seconds;
    }
    for (;;) {
        runUntilIdle();
        std::lock_guard lock(mutex_);
        if (timers_.empty() || timers_.begin()->first.first > target) break;
        // max keeps virtual time from going back when a timer was due before now.
        virtualNow_ = std::max(virtualNow_, timers_.begin()->first.first);
    }
    {
        std::lock_guard lock(mutex_);
        virtualNow_ = std::max(virtualNow_, target);
    }
    runUntilIdle();
}

bool RunLoop::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    // The deadline is in real seconds in either clock mode.
    double deadline = realSeconds() + timeoutSeconds;
    for (;;) {
        runOnce();
        if (condition()) return true;
        if (realSeconds() >= deadline) return condition();
        std::unique_lock lock(mutex_);
        // Wakes at least every millisecond to fire timers and test the condition again.
        wake_.wait_for(lock, std::chrono::milliseconds(1), [&] { return hasWorkLocked(); });
    }
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    for (;;) {
        runOnce();
        std::unique_lock lock(mutex_);
        if (stopped_) return;
        if (hasWorkLocked()) continue;
        if (timers_.empty()) {
            wake_.wait(lock, [&] { return stopped_ || hasWorkLocked() || !timers_.empty(); });
        } else if (mode_ == ClockMode::Real) {
            double wait = timers_.begin()->first.first - (realSeconds() - realOrigin_);
            if (wait > 0) {
                // With no predicate, a notification or the timeout ends the wait, and the loop
                // checks again.
                wake_.wait_for(lock, std::chrono::duration<double>(wait));
            }
        } else {
            // A virtual clock does not move by itself; wait for work.
            wake_.wait(lock, [&] { return stopped_ || hasWorkLocked(); });
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

// Drops tasks and timers, but the clock and the token counter stay as they are.
void RunLoop::resetForTesting() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
    timers_.clear();
    timerDue_.clear();
}

// Finishes pending work on the current clock before clearing and switching, so nothing left over
// runs under virtual time; the destructor does the same on the way back.
VirtualTimeScope::VirtualTimeScope() {
    auto& loop = RunLoop::main();
    loop.runUntilIdle();
    loop.resetForTesting();
    loop.setClockMode(ClockMode::Virtual);
}

VirtualTimeScope::~VirtualTimeScope() {
    auto& loop = RunLoop::main();
    loop.runUntilIdle();
    loop.resetForTesting();
    loop.setClockMode(ClockMode::Real);
}

}  // namespace platform
