#pragma once
// settle(promise): runs the main run loop until the promise settles (real work on loopback, or
// work posted to the main queue) and gives its value or error. A promise that does not settle
// within the time is a test failure.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Error.hpp"

namespace nqv::testing {

template <typename T>
struct Settled {
    bool isSettled = false;
    T value{};
    platform::ErrorPtr error;
    // Where the callback ran: promises deliver on the queue they were asked on (main here).
    bool onMainThread = false;
};

// Runs the main run loop until the condition holds; false when the time ran out first.
inline bool runUntil(const std::function<bool()>& condition, double timeoutSeconds = 20) {
    return platform::RunLoop::main().runUntil(condition, timeoutSeconds);
}

template <typename T>
Settled<T> settle(const Promise<T>& promise, double timeoutSeconds = 20) {
    auto result = std::make_shared<Settled<T>>();
    auto handle = promise.done(
        [result](const T& value) {
            result->value = value;
            result->onMainThread = platform::isMainThread();
            result->isSettled = true;
        },
        [result](const platform::ErrorPtr& error) {
            result->error = error;
            result->onMainThread = platform::isMainThread();
            result->isSettled = true;
        },
        platform::DispatchQueue::main());
    platform::RunLoop::main().runUntil([result] { return result->isSettled; }, timeoutSeconds);
    EXPECT_TRUE(result->isSettled) << "the promise did not settle within " << timeoutSeconds << " s";
    return *result;
}

}  // namespace nqv::testing
