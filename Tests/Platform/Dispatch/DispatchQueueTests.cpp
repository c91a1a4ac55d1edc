/*
 * Exercises the dispatch layer through its public calls: queues report themselves as current while
 * their tasks run, serial queues keep order and never overlap, a throwing task is logged without
 * stopping its queue, and delayed work and timers follow a virtual clock. Most tests open a
 * VirtualTimeScope and then call runUntilIdle or advance to drive queued work and that clock. The
 * RunLoop test instead waits in real time for a post from another thread. The pool test reads
 * worker counts through platform::detail hooks, and the exit test runs inside a death-test child
 * process.
 */
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <sched.h>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Foundation/SystemLog.hpp"

using platform::DispatchQueue;
using platform::RunLoop;

TEST(DispatchQueue, CurrentQueueIsTheRunningTasksQueueOrTheThreadsDefault) {
    platform::VirtualTimeScope time;
    // On the test's own thread, outside any task, the current queue is the main queue.
    EXPECT_EQ(DispatchQueue::current(), DispatchQueue::main());

    // A plain std::thread running no task falls back to the default global queue; join keeps the
    // check inside the test's lifetime.
    std::thread([] { EXPECT_EQ(DispatchQueue::current(), DispatchQueue::global()); }).join();

    auto serial = DispatchQueue::makeSerial("test.serial");
    // Atomics, because each flag is written on whichever thread runs its task and read back here.
    std::atomic<bool> sawSerial{false}, sawGlobal{false}, sawMain{false};
    serial->async([&] { sawSerial = DispatchQueue::current() == serial; });
    // Low priority is used so that current() must return that exact global queue, not just any
    // global one.
    DispatchQueue::global(platform::QueuePriority::Low)->async([&] {
        sawGlobal = DispatchQueue::current() == DispatchQueue::global(platform::QueuePriority::Low);
    });
    DispatchQueue::main()->async([&] { sawMain = DispatchQueue::current()->isMain(); });
    // Drains all three posted tasks before the flags are read; without it the checks could run
    // first.
    time.runUntilIdle();
    EXPECT_TRUE(sawSerial);
    EXPECT_TRUE(sawGlobal);
    EXPECT_TRUE(sawMain);
}

// Idle workers must leave the cores to the network and main threads: one worker per core, and
// no more than one of them spinning for work, also while jobs come and go from many queues.
TEST(DispatchQueue, ThePoolHasOneWorkerPerCoreAndAtMostOneSpinner) {
    platform::VirtualTimeScope time;
    // The cores this process may run on, which a CPU affinity mask (taskset) can make fewer.
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // A pid of 0 reads the mask of the calling thread.
    ASSERT_EQ(::sched_getaffinity(0, sizeof usable, &usable), 0);
    // Never fewer than two workers: a one-core mask expects max(2, 1) = 2, and an eight-core mask
    // expects 8.
    EXPECT_EQ(platform::detail::poolWorkerCount(), std::max(2u, unsigned(CPU_COUNT(&usable))));

    std::atomic<int> mostSpinning{0};
    // Records the highest number of spinning workers seen so far, from any thread.
    auto sample = [&] {
        int now = platform::detail::spinningPoolWorkers();
        // compare_exchange_weak reloads seen on failure, so the loop ends once the stored maximum
        // is already at least now or the swap succeeds; e.g. seen 0 and now 1 stores 1.
        for (int seen = mostSpinning.load(); now > seen && !mostSpinning.compare_exchange_weak(seen, now);) {
        }
    };
    std::vector<platform::DispatchQueuePtr> queues;
    // Eight serial queues plus the global queue spread the jobs across many queues at once.
    for (int i = 0; i < 8; ++i) queues.push_back(DispatchQueue::makeSerial("test.pool"));
    // Each of the 200 rounds posts 9 samples and takes one more on the test thread.
    for (int round = 0; round < 200; ++round) {
        for (auto& queue : queues) queue->async(sample);
        DispatchQueue::global()->async(sample);
        sample();
    }
    time.runUntilIdle();
    // One last reading after the pool has drained.
    sample();
    EXPECT_LE(mostSpinning.load(), 1);
}

TEST(DispatchQueue, WorkersMayStillPostWhileTheProcessExits) {
    // A job that outlives main() (a reachability reading, a reply) posts its next step to the
    // main or a global queue; the queues must still be there while statics are torn down.
    EXPECT_EXIT(
        {
            std::thread([] {
                // Never returns; the loop ends only when the child process exits.
                for (;;) {
                    DispatchQueue::main()->async([] {});
                    DispatchQueue::global(platform::QueuePriority::Low)->async([] {});
                }
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DispatchQueue, SerialQueueRunsTasksOneAtATimeInSubmissionOrder) {
    platform::VirtualTimeScope time;
    auto serial = DispatchQueue::makeSerial();
    std::vector<int> order;  // touched only on the serial queue
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 500; ++i) {
        serial->async([&, i] {
            // fetch_add returns the count before this task, so anything but 0 means another task
            // of the queue was running too.
            if (running.fetch_add(1) != 0) overlapped = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    time.runUntilIdle();
    ASSERT_EQ(order.size(), 500u);
    // Index equals value only if the tasks ran in the order they were posted.
    for (int i = 0; i < 500; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
}

TEST(DispatchQueue, SerialQueueStaysSerialUnderSubmissionsFromManyThreads) {
    platform::VirtualTimeScope time;
    auto serial = DispatchQueue::makeSerial();
    long counter = 0;  // unsynchronised on purpose: the queue is the only guard
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            // 8 threads × 1000 posts = 8000 increments; an overlap between tasks could lose one
            // and leave the count short.
            for (int i = 0; i < 1000; ++i) serial->async([&] { ++counter; });
        });
    }
    // Joining first means all 8000 tasks are queued before the drain starts.
    for (auto& thread : threads) thread.join();
    time.runUntilIdle();
    EXPECT_EQ(counter, 8000);
}

TEST(DispatchQueue, AThrowingTaskIsLoggedAndDroppedAndTheQueueGoesOn) {
    platform::VirtualTimeScope time;
    platform::ScopedLogCapture log;
    auto serial = DispatchQueue::makeSerial("test.throwing");
    bool ranAfter = false;
    // The exception leaves the task; the next task on the same queue must still run, and the
    // message must reach the log.
    serial->async([] { throw std::runtime_error("boom"); });
    serial->async([&] { ranAfter = true; });
    DispatchQueue::main()->async([] { throw std::runtime_error("main boom"); });
    time.runUntilIdle();
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_TRUE(log.contains("main boom"));
}

TEST(DispatchQueue, AfterRunsOnTheTargetQueueOnceTheClockReachesTheDelay) {
    platform::VirtualTimeScope time;
    auto serial = DispatchQueue::makeSerial();
    std::atomic<bool> mainFired{false}, serialFired{false}, onSerial{false};
    DispatchQueue::main()->after(1.0, [&] { mainFired = true; });
    serial->after(2.0, [&] {
        onSerial = DispatchQueue::current() == serial;
        serialFired = true;
    });
    // 0.999 is just short of the 1.0 delay, so the main task must not have run yet.
    time.advance(0.999);
    EXPECT_FALSE(mainFired);
    // The clock is now exactly 1.0: reaching the delay with equality is enough.
    time.advance(0.001);
    EXPECT_TRUE(mainFired);
    EXPECT_FALSE(serialFired);
    time.advance(1.0);
    EXPECT_TRUE(serialFired);
    EXPECT_TRUE(onSerial);
}

TEST(Timer, RepeatingTimerFiresEachIntervalUntilInvalidated) {
    platform::VirtualTimeScope time;
    std::vector<double> firedAt;
    auto timer = platform::Timer::scheduled(1.0, platform::Timer::Repeats::Yes,
                                            [&](platform::Timer&) { firedAt.push_back(time.now()); });
    // With an interval of 1.0, advancing to 3.5 passes three fire times, 1, 2 and 3, read from the
    // virtual clock.
    time.advance(3.5);
    EXPECT_EQ(firedAt, (std::vector<double>{1.0, 2.0, 3.0}));
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    // Five more seconds after invalidation add no fires.
    time.advance(5);
    EXPECT_EQ(firedAt.size(), 3u);
}

TEST(Timer, OneShotTimerFiresOnceAndCanInvalidateItselfFromItsCallback) {
    platform::VirtualTimeScope time;
    int oneShot = 0, selfStopping = 0;
    auto once = platform::Timer::scheduled(0.5, platform::Timer::Repeats::No, [&](platform::Timer&) { ++oneShot; });
    // The returned handle is dropped, so the callback's Timer& is the only way to stop it;
    // stopping at the second fire skips the eight later ticks up to 10.
    platform::Timer::scheduled(1.0, platform::Timer::Repeats::Yes, [&](platform::Timer& timer) {
        if (++selfStopping == 2) timer.invalidate();
    });
    time.advance(10);
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(once->isValid());
    EXPECT_EQ(selfStopping, 2);
}

TEST(Timer, InvalidatedBeforeFiringNeverFires) {
    platform::VirtualTimeScope time;
    bool fired = false;
    auto timer = platform::Timer::scheduled(1.0, platform::Timer::Repeats::No, [&](platform::Timer&) { fired = true; });
    time.advance(0.5);
    // Invalidated at 0.5, halfway to its fire time.
    timer->invalidate();
    time.advance(1.0);
    EXPECT_FALSE(fired);
}

TEST(RunLoop, RunUntilWaitsForWorkFromOtherThreads) {
    std::atomic<bool> done{false};
    std::thread worker([&] { DispatchQueue::main()->async([&] { done = true; }); });
    // No virtual clock here: runUntil runs the main loop until the predicate holds or the limit of
    // 5 passes, and true means done was seen in time.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, 5));
    worker.join();
}
