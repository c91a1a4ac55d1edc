/*
 * Exercises the typed promise layer: a PromiseProvider<T> is the settable source, each then step
 * turns a typed value into a new typed promise, and done receives the final value. An Outcome step
 * may return a value, an error or another promise to wait for. join gathers several typed results
 * into a vector. Callbacks run only when time.runUntilIdle drains the queued work, so each test
 * settles first and then runs the scope. A last test covers NQVTetheredObject, which forwards to a
 * wrapped object and reports it on release.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/NQVPromise/NQVTetheredObject.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

using namespace nqv;

TEST(TypedPromise, ChainsValuesErrorsAndPromisesWithTheirTypes) {
    platform::VirtualTimeScope time;
    PromiseProvider<int> source;
    PromiseProvider<std::string> later;
    std::string result;
    source.then([](const int& v) { return v + 1; })
        .then([&](const int& v) -> Outcome<std::string> {
            // Not taken here: 41 + 1 = 42 is not negative.
            if (v < 0) return platform::makeError("neg", 1);
            // Returning the provider makes the chain wait for `later`, so after the source settles
            // the result is still empty until `later` is fulfilled.
            return later;
        })
        .done([&](const std::string& text) { result = text; });
    source.fulfill(41);
    time.runUntilIdle();
    EXPECT_TRUE(result.empty());
    later.fulfill("42");
    time.runUntilIdle();
    EXPECT_EQ(result, "42");
}

TEST(TypedPromise, AFailureStepRecoversWithAValueOfTheStepsType) {
    platform::VirtualTimeScope time;
    int result = 0;
    // The rejection skips the success step, and the failure step's -1 becomes an ordinary int
    // value for the next step.
    Promise<int>::rejected(platform::makeError("x", 1))
        .then([](const int& v) { return v; }, [](const platform::ErrorPtr&) { return -1; })
        .done([&](const int& v) { result = v; });
    time.runUntilIdle();
    EXPECT_EQ(result, -1);
}

TEST(TypedPromise, JoinGivesTypedValuesInInputOrder) {
    platform::VirtualTimeScope time;
    PromiseProvider<std::string> a, b;
    std::vector<std::string> values;
    // Fulfilled b before a, yet the vector follows the input list order, not the settlement order.
    join<std::string>({a, b}).done([&](const std::vector<std::string>& v) { values = v; });
    b.fulfill("b");
    a.fulfill("a");
    time.runUntilIdle();
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b"}));
}

TEST(TetheredObject, ForwardsToTheObjectAndReportsItWhenReleased) {
    std::shared_ptr<std::string> reported;
    {
        NQVTetheredObject<std::string> tethered(std::make_shared<std::string>("wrapped"),
                                                [&](const std::shared_ptr<std::string>& object) { reported = object; });
        // operator-> reaches the wrapped string, which has 7 characters.
        EXPECT_EQ(tethered->size(), 7u);
        EXPECT_FALSE(reported);
    }
    // The report callback runs when `tethered` leaves the inner scope and gets the same object it
    // wrapped.
    ASSERT_TRUE(reported);
    EXPECT_EQ(*reported, "wrapped");
}
