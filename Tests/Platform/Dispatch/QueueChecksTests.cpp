/*
 * Tests the queue and main-thread preconditions, which throw PreconditionFailure with a fixed
 * prefix followed by the asserted text when they fail. failureOf turns each check into that text,
 * or into an empty string when it passes, so results taken on different queues and threads can be
 * compared once the clock has drained.
 */
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"

using platform::DispatchQueue;

namespace {

// The text of the failure the check throws, or "" when it passes.
template <typename Check>
std::string failureOf(Check check) {
    // Only PreconditionFailure is caught; any other exception still escapes to the test.
    try {
        check();
    } catch (const platform::PreconditionFailure& failure) {
        return failure.what();
    }
    return "";
}

}  // namespace

TEST(QueueChecks, TheQueueCheckPassesOnlyInTheQueuesOwnTasks) {
    platform::VirtualTimeScope time;
    auto serial = DispatchQueue::makeSerial("test.checked");
    auto check = [serial] { platform::requireQueue(serial, "[DispatchQueue current] == serial"); };
    // onQueue starts non-empty so that a task that never ran cannot pass as an empty result.
    std::string onQueue = "not run", onOtherQueue, onMainQueue;
    serial->async([&] { onQueue = failureOf(check); });
    DispatchQueue::makeSerial("test.other")->async([&] { onOtherQueue = failureOf(check); });
    DispatchQueue::main()->async([&] { onMainQueue = failureOf(check); });
    time.runUntilIdle();
    EXPECT_EQ(onQueue, "");
    EXPECT_EQ(onOtherQueue, "Invalid parameter not satisfying: [DispatchQueue current] == serial");
    EXPECT_EQ(onMainQueue, onOtherQueue);
    // A null queue fails in the same way, with the caller's text after the prefix.
    EXPECT_EQ(failureOf([] { platform::requireQueue(nullptr, "queue"); }), "Invalid parameter not satisfying: queue");
}

TEST(QueueChecks, TheMainThreadCheckFailsOnEveryOtherThread) {
    platform::VirtualTimeScope time;
    // The test's own thread counts as the main thread.
    EXPECT_EQ(failureOf(platform::requireMainThread), "");
    std::string onWorker = "not run", onThread = "not run";
    // A pool worker running a global-queue task is not the main thread.
    DispatchQueue::global()->async([&] { onWorker = failureOf(platform::requireMainThread); });
    time.runUntilIdle();
    std::thread([&] { onThread = failureOf(platform::requireMainThread); }).join();
    EXPECT_EQ(onWorker, "Invalid parameter not satisfying: isMainThread()");
    EXPECT_EQ(onThread, onWorker);
}
