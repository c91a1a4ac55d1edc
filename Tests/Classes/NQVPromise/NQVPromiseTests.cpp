/*
 * Tests the promise: the order in which callbacks are delivered, that only the first settlement
 * counts, `then` chains, cancellation flowing back to producers, `join`, and the shared error
 * helpers. The fixture runs under virtual time and logs each callback as a "name:value" string.
 * `time.runUntilIdle()` drains the queued deliveries so the log can be compared as a whole. The
 * cancellation tests rely on one rule: once a pending promise has no done or finally consumers
 * left, it cancels. It then runs its cancelled block once and rejects with the canceled error.
 * That cancel reaches the promise's sources through `then`, `when` and `join`.
 */
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Categories/NSError+NQV.hpp"
#include "Classes/NQVPromise/NQVPromiseProvider.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

using namespace nqv;
using platform::ErrorPtr;

namespace {

// Fixture shared by the promise tests; the record helpers turn callbacks into log entries so a
// test can assert on order and content together.
class PromiseTest : public ::testing::Test {
protected:
    // Every test advances this with runUntilIdle; before that, no queued delivery has run.
    platform::VirtualTimeScope time;
    std::vector<std::string> events;  // written only on the main queue

    // Logs name plus the string value, ":?" for a value of another type, and ":none" for an empty
    // any; for example, record("A.done") given "x" logs "A.done:x".
    NQVPromise::DoneBlock record(std::string name) {
        return [this, name](const std::any& value) {
            if (auto text = std::any_cast<std::string>(&value)) events.push_back(name + ":" + *text);
            else events.push_back(name + (value.has_value() ? ":?" : ":none"));
        };
    }
    // Logs domain/code, so makeError("step", 7) gives "fail:step/7", and a null error logs
    // ":none".
    NQVPromise::FailBlock recordFail(std::string name) {
        return [this, name](const ErrorPtr& error) {
            events.push_back(name + ":" + (error ? error->domain + "/" + std::to_string(error->code) : "none"));
        };
    }
    // Logs just the name, because a finally block receives no outcome.
    NQVPromise::FinallyBlock recordFinally(std::string name) {
        return [this, name] { events.push_back(name); };
    }
    using Events = std::vector<std::string>;
};

// The canceled error as recordFail prints it: domain "com.nqv" and code 2125121000, the same
// values nqvErrorCanceled is checked for at the end.
const std::string kCanceled = "com.nqv/2125121000";

}  // namespace

// All done blocks run first in the order they were registered, then observers, and finally blocks
// only after both.
TEST_F(PromiseTest, DeliversDoneCallbacksInRegistrationOrderThenObserversThenFinally) {
    auto promise = NQVPromiseProvider::make();
    promise->done(record("A.done"), recordFinally("A.finally"));
    promise->done(record("B.done"));
    promise->observe(record("C.observe"));
    promise->fulfillWith(std::string("x"));
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"A.done:x", "B.done:x", "C.observe:x", "A.finally"}));
}

// Even on a promise that has already settled, delivery is queued, so "returned" is logged before
// the done and finally callbacks.
TEST_F(PromiseTest, RegistrationOnASettledPromiseIsDeliveredOnlyAfterTheCallReturns) {
    auto promise = NQVPromiseProvider::fulfilledPromise(std::string("v"));
    time.runUntilIdle();
    promise->done(record("done"), {}, {}, recordFinally("finally"), platform::DispatchQueue::main());
    events.push_back("returned");
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"returned", "done:v", "finally"}));
}

// A value-less fulfilment reaches done and observe as an empty any and never reaches fail.
TEST_F(PromiseTest, SettledFormsDeliverTheirOutcomeToTheRightCallbacksOnly) {
    NQVPromiseProvider::fulfilledPromise()->done(record("done"), record("observe"), recordFail("fail"),
                                                 recordFinally("finally"), platform::DispatchQueue::main());
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"done:none", "observe:none", "finally"}));

    events.clear();
    auto rejected = NQVPromiseProvider::make();
    // reject() with no error gives a placeholder error with domain com.nqv.promise.null-rejection
    // and code 0, and skips done and observe.
    rejected->reject();
    rejected->done(record("done"), record("observe"), recordFail("fail"), recordFinally("finally"),
                   platform::DispatchQueue::main());
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"fail:com.nqv.promise.null-rejection/0", "finally"}));

    events.clear();
    auto noError = NQVPromiseProvider::make();
    // rejectWith(nullptr) passes the null error straight to the fail block instead of substituting
    // the placeholder.
    noError->rejectWith(nullptr);
    noError->observe(record("observe"), recordFail("fail"));
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"fail:none"}));
}

TEST_F(PromiseTest, OnlyTheFirstSettlementCounts) {
    auto promise = NQVPromiseProvider::make();
    promise->done(record("done"), recordFail("fail"));
    // Once fulfilled, the later reject and fulfil calls are ignored: no callback is delivered for
    // them and the state stays Fulfilled.
    promise->fulfillWith(std::string("first"));
    promise->rejectWith(platform::makeError("x", 1));
    promise->fulfillWith(std::string("second"));
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"done:first"}));
    EXPECT_EQ(promise->promiseState(), NQVPromise::Fulfilled);
}

TEST_F(PromiseTest, AWithdrawnRegistrationGetsNoCallbackEvenIfItsDeliveryIsQueued) {
    auto promise = NQVPromiseProvider::make();
    auto early = promise->done(record("early"));
    promise->done(record("kept"));  // keeps the promise from cancelling itself
    // Withdrawing before settlement means "early" never fires, while "kept" still receives the
    // value.
    early->cancel();
    promise->fulfillWith(std::string("x"));
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"kept:x"}));

    events.clear();
    auto settled = NQVPromiseProvider::fulfilledPromise(std::string("y"));
    auto late = settled->done(record("late"));
    // Let the delivery task reach the main queue, then withdraw before the main queue runs it.
    while (platform::detail::outstandingPoolJobs() > 0) platform::detail::waitForPoolChange(
        platform::detail::outstandingPoolJobs(), 1);
    // The delivery is already queued on the main queue; cancelling the handle now must still
    // suppress it. The promise itself stays Fulfilled because it had settled.
    late->cancel();
    time.runUntilIdle();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(settled->promiseState(), NQVPromise::Fulfilled);
}

TEST_F(PromiseTest, FulfillingWithAPendingPromiseFollowsIt) {
    auto inner = NQVPromiseProvider::make();
    auto outer = NQVPromiseProvider::make();
    outer->done(record("outer"), recordFail("fail"));
    // Fulfilling with a promise does not settle outer; outer stays Pending and later takes inner's
    // outcome.
    outer->fulfillWith(NQVPromisePtr(inner));
    time.runUntilIdle();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(outer->promiseState(), NQVPromise::Pending);
    inner->fulfillWith(std::string("inner value"));
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"outer:inner value"}));
}

// ---- then ----------------------------------------------------------------------------------

TEST_F(PromiseTest, ThenSettlesTheDerivedPromiseByTheStepsResult) {
    // The type of each step's result decides how the derived promise settles. An empty any fulfils
    // with no value, a plain value fulfils with that value, and an ErrorPtr rejects with that
    // error. A promise is followed until it settles, and a throw rejects with code 2125121002, the
    // internal-failure code.
    struct Case {
        const char* name;
        std::function<std::any(const std::any&)> step;
        std::string expected;
    };
    auto pending = NQVPromiseProvider::make();
    const std::vector<Case> cases = {
        {"nothing", [](const std::any&) { return std::any(); }, "done:none"},
        {"value", [](const std::any&) { return std::any(std::string("mapped")); }, "done:mapped"},
        {"error", [](const std::any&) { return std::any(platform::makeError("step", 7)); }, "fail:step/7"},
        {"promise", [pending](const std::any&) { return std::any(NQVPromisePtr(pending)); }, "done:later"},
        {"throws", [](const std::any&) -> std::any { throw std::runtime_error("bad step"); }, "fail:com.nqv/2125121002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto derived = NQVPromiseProvider::fulfilledPromise(std::string("v"))->then(c.step);
        derived->done(record("done"), recordFail("fail"));
        time.runUntilIdle();
        // The "promise" case stays silent until the promise it returned settles; only then is
        // "done:later" expected.
        if (std::string(c.name) == "promise") {
            EXPECT_TRUE(events.empty());
            pending->fulfillWith(std::string("later"));
            time.runUntilIdle();
        }
        EXPECT_EQ(events, (Events{c.expected}));
    }
}

TEST_F(PromiseTest, ARejectionSkipsStepsUntilAFailureStepRecoversIt) {
    bool stepRan = false;
    auto error = platform::makeError("source", 3);
    // The first then has no failure step, so the rejection passes it by untouched. The second
    // then's failure step receives the original error, and its return value fulfils the chain.
    auto chain = NQVPromiseProvider::rejectedPromise(error)
                     ->then([&](const std::any&) { stepRan = true; return std::any(); })
                     ->then([&](const std::any&) { stepRan = true; return std::any(); },
                            [&](const ErrorPtr& received) {
                                EXPECT_EQ(received, error);  // the same error object, unchanged
                                return std::any(std::string("recovered"));
                            });
    chain->done(record("done"), recordFail("fail"));
    time.runUntilIdle();
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(events, (Events{"done:recovered"}));
}

TEST_F(PromiseTest, ThenRunsItsStepOnTheNamedQueue) {
    auto serial = platform::DispatchQueue::makeSerial();
    std::atomic<bool> onSerial{false};
    // The step runs on the serial queue passed as the second argument, and the test checks this
    // from inside the step.
    auto derived = NQVPromiseProvider::fulfilledPromise()->then(
        [&](const std::any&) {
            onSerial = platform::DispatchQueue::current() == serial;
            return std::any();
        },
        serial);
    derived->done(record("done"));
    time.runUntilIdle();
    EXPECT_TRUE(onSerial);
    EXPECT_EQ(events, (Events{"done:none"}));
}

// ---- cancellation ---------------------------------------------------------------------------

TEST_F(PromiseTest, WithdrawingTheLastDoneConsumerCancelsAndRunsTheProducersWorkOnce) {
    auto promise = NQVPromiseProvider::make();
    int work = 0;
    promise->cancelled([&] { ++work; });
    auto done = promise->done(record("done"));
    // A fail consumer does not keep the promise alive, so withdrawing the lone done consumer
    // cancels it. That runs the cancelled block once and hands the canceled error to fail.
    promise->fail(recordFail("fail"));
    done->cancel();
    done->cancel();  // a second cancel of the handle withdraws nothing more
    time.runUntilIdle();
    EXPECT_EQ(work, 1);
    EXPECT_EQ(events, (Events{"fail:" + kCanceled}));
    EXPECT_TRUE(promise->canceled());
}

TEST_F(PromiseTest, OnlyDoneAndFinallyConsumersKeepAPromiseAlive) {
    // Each case registers consumers, withdraws the first `withdraw` handles, and states whether
    // the promise should then have cancelled.
    struct Case {
        const char* name;
        std::function<void(const NQVPromiseProviderPtr&, std::vector<NQVPromiseCancelablePtr>&)> registerConsumers;
        size_t withdraw;  // how many of the handles to withdraw, in order
        bool cancelled;
    };
    const std::vector<Case> cases = {
        {"one of two done consumers", [](auto& p, auto& h) { h = {p->done([](const std::any&) {}), p->done([](const std::any&) {})}; }, 1, false},
        {"both done consumers", [](auto& p, auto& h) { h = {p->done([](const std::any&) {}), p->done([](const std::any&) {})}; }, 2, true},
        {"the only observer", [](auto& p, auto& h) { h = {p->observe([](const std::any&) {})}; }, 1, true},
        {"a fail consumer beside a finally", [](auto& p, auto& h) { h = {p->fail([](const ErrorPtr&) {}), p->finally([] {})}; }, 1, false},
        {"the finally consumer", [](auto& p, auto& h) { h = {p->finally([] {}), p->fail([](const ErrorPtr&) {})}; }, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto promise = NQVPromiseProvider::make();
        int work = 0;
        promise->cancelled([&] { ++work; });
        std::vector<NQVPromiseCancelablePtr> handles;
        c.registerConsumers(promise, handles);
        for (size_t i = 0; i < c.withdraw; ++i) handles[i]->cancel();
        time.runUntilIdle();
        EXPECT_EQ(work, c.cancelled ? 1 : 0);
        EXPECT_EQ(promise->promiseState(), c.cancelled ? NQVPromise::Rejected : NQVPromise::Pending);
        // For the cases that cancelled, this fulfil is ignored because the promise already
        // rejected; for the others, it settles the remaining consumers.
        promise->fulfill();  // settle the survivors so nothing stays pending
        time.runUntilIdle();
    }
}

TEST_F(PromiseTest, CancellationTravelsBackThroughThenToTheSource) {
    auto source = NQVPromiseProvider::make();
    int sourceWork = 0;
    source->cancelled([&] { ++sourceWork; });
    // source ← derived ← second; the only done consumer of the chain is on second.
    auto derived = source->then([](const std::any& v) { return v; });
    auto second = derived->then([](const std::any& v) { return v; });
    auto handle = second->done(record("done"));
    second->fail(recordFail("second.fail"));
    // With second's only done consumer withdrawn, second cancels, which leaves derived with no
    // consumer. derived then cancels and in turn cancels source, so each rejects and source's
    // cancelled block runs once.
    handle->cancel();
    time.runUntilIdle();
    EXPECT_EQ(sourceWork, 1);
    EXPECT_EQ(source->promiseState(), NQVPromise::Rejected);
    EXPECT_EQ(derived->promiseState(), NQVPromise::Rejected);
    EXPECT_EQ(events, (Events{"second.fail:" + kCanceled}));
}

TEST_F(PromiseTest, ASourceWithAnotherConsumerSurvivesTheWithdrawalOfADerivedPromise) {
    auto source = NQVPromiseProvider::make();
    int sourceWork = 0;
    source->cancelled([&] { ++sourceWork; });
    // This done consumer on source is what keeps source pending after the derived promise's
    // consumer withdraws.
    source->done(record("other"));
    auto handle = source->then([](const std::any& v) { return v; })->done(record("derived"));
    handle->cancel();
    time.runUntilIdle();
    EXPECT_EQ(sourceWork, 0);
    source->fulfillWith(std::string("x"));
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"other:x"}));
}

TEST_F(PromiseTest, ADerivedPromiseLetsGoOfItsSourceOnceSettled) {
    // Settled by its step, by cancellation, or by whoever holds it: a derived promise no longer
    // keeps a source that never settles.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        auto source = NQVPromiseProvider::make();
        std::weak_ptr<NQVPromise> watched = source;
        auto derived = source->then([](const std::any& v) { return v; });
        // Way 0 settles derived directly, way 1 cancels it, and way 2 settles source so that
        // derived's step runs.
        if (way == 0) derived->fulfillWith(1);
        if (way == 1) derived->cancel();
        time.runUntilIdle();
        if (way == 2) {
            source->fulfillWith(1);
            time.runUntilIdle();
        }
        // Dropping the test's own reference must free source, which shows that the settled derived
        // promise no longer holds it.
        source.reset();
        EXPECT_TRUE(watched.expired());
        EXPECT_NE(derived->promiseState(), NQVPromise::Pending);
    }
}

TEST_F(PromiseTest, CancellationTravelsBackThroughWhen) {
    auto followed = NQVPromiseProvider::make();
    int work = 0;
    followed->cancelled([&] { ++work; });
    auto follower = NQVPromiseProvider::make();
    // when makes follower take followed's outcome; withdrawing follower's only done consumer must
    // then cancel followed as well.
    follower->when(followed);
    follower->done(record("done"))->cancel();
    time.runUntilIdle();
    EXPECT_EQ(work, 1);
    EXPECT_EQ(followed->promiseState(), NQVPromise::Rejected);
}

TEST_F(PromiseTest, FollowingAfterCancellationWithdrawsFromTheFollowedPromise) {
    // A follower whose consumer withdrew before it was told what to follow (a cache lookup that
    // starts its request late, say) must not keep that producer running for nobody.
    auto follower = NQVPromiseProvider::make();
    follower->done(record("done"))->cancel();
    time.runUntilIdle();
    ASSERT_TRUE(follower->canceled());

    auto followed = NQVPromiseProvider::make();
    int work = 0;
    followed->cancelled([&] { ++work; });
    // follower has already cancelled, so following followed cancels followed at once and runs its
    // cancelled block.
    follower->when(followed);
    time.runUntilIdle();
    EXPECT_EQ(work, 1);
    EXPECT_EQ(followed->promiseState(), NQVPromise::Rejected);
}

TEST_F(PromiseTest, CancellingASettledPromiseChangesNothing) {
    auto promise = NQVPromiseProvider::make();
    int work = 0;
    promise->cancelled([&] { ++work; });  // installed while pending: settlement drops it
    promise->fulfillWith(std::string("kept"));
    time.runUntilIdle();
    // Cancelling after settlement neither runs the cancelled block nor changes the value a later
    // done consumer receives.
    promise->cancel();
    promise->done(record("done"));
    time.runUntilIdle();
    EXPECT_EQ(work, 0);
    EXPECT_EQ(events, (Events{"done:kept"}));
}

// ---- join -------------------------------------------------------------------------------------

TEST_F(PromiseTest, JoinKeepsInputOrderAndMarksMembersWithoutValue) {
    auto a = NQVPromiseProvider::make();
    auto b = NQVPromiseProvider::make();
    std::vector<std::any> values;
    // The joined value is a vector in the same order as the inputs, delivered only when every
    // member has fulfilled.
    NQVPromise::join({a, b})->done([&](const std::any& v) { values = std::any_cast<std::vector<std::any>>(v); });
    // b fulfils without a value; its slot stays an empty any, and nothing is delivered while a is
    // still pending.
    b->fulfill();
    time.runUntilIdle();
    EXPECT_TRUE(values.empty());
    a->fulfillWith(std::string("x"));
    time.runUntilIdle();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(values[0]), "x");
    EXPECT_FALSE(values[1].has_value());
}

TEST_F(PromiseTest, JoinRejectsWithTheFirstMemberErrorAndIgnoresLaterResults) {
    auto a = NQVPromiseProvider::make();
    auto b = NQVPromiseProvider::make();
    auto joined = NQVPromise::join({a, b});
    joined->done(record("done"), recordFail("fail"));
    // The first member to reject rejects the join with that member's error; a's later value is
    // ignored.
    b->rejectWith(platform::makeError("member", 2));
    time.runUntilIdle();
    a->fulfillWith(std::string("late"));
    time.runUntilIdle();
    EXPECT_EQ(events, (Events{"fail:member/2"}));
}

TEST_F(PromiseTest, JoinOfNoPromisesFulfilsWithAnEmptyList) {
    bool delivered = false;
    // With no members there is nothing to wait for, so the join fulfils with an empty vector.
    NQVPromise::join({})->done([&](const std::any& v) {
        delivered = std::any_cast<std::vector<std::any>>(v).empty();
    });
    time.runUntilIdle();
    EXPECT_TRUE(delivered);
}

TEST_F(PromiseTest, CancellationTravelsBackThroughJoinToEveryMember) {
    auto a = NQVPromiseProvider::make();
    auto b = NQVPromiseProvider::make();
    std::atomic<int> work{0};  // the members cancel on their own queues
    a->cancelled([&] { ++work; });
    b->cancelled([&] { ++work; });
    // Withdrawing the join's only consumer cancels the join, which cancels each member, so both
    // cancelled blocks run.
    NQVPromise::join({a, b})->done(record("done"))->cancel();
    time.runUntilIdle();
    EXPECT_EQ(work, 2);
    EXPECT_EQ(a->promiseState(), NQVPromise::Rejected);
    EXPECT_EQ(b->promiseState(), NQVPromise::Rejected);
}

// ---- errors --------------------------------------------------------------------------------

TEST(SharedErrors, CancellationIsRecognisedByCodeAlone) {
    // The canceled error has domain com.nqv, code 2125121000 and no user info.
    auto canceled = nqvErrorCanceled();
    EXPECT_EQ(canceled->domain, "com.nqv");
    EXPECT_EQ(canceled->code, 2125121000);
    EXPECT_FALSE(canceled->hasUserInfo());
    EXPECT_TRUE(nqv_wasCanceled(canceled));
    // nqv_wasCanceled checks only the code: another domain with that code counts as canceled. A
    // different code in com.nqv does not count, nor does the null-rejection placeholder or a null
    // error.
    EXPECT_TRUE(nqv_wasCanceled(platform::makeError("elsewhere", 2125121000)));
    EXPECT_FALSE(nqv_wasCanceled(platform::makeError("com.nqv", 2125121001)));
    EXPECT_FALSE(nqv_wasCanceled(platform::makeError("com.nqv.promise.null-rejection", 0)));
    EXPECT_FALSE(nqv_wasCanceled(ErrorPtr()));
}

TEST(SharedErrors, AreaErrorsAndInternalFailures) {
    // errorWithType adds "com.nqv." in front of the suffix and keeps the code as given.
    auto area = errorWithType("playmarker", 0);
    EXPECT_EQ(area->domain, "com.nqv.playmarker");
    EXPECT_EQ(area->code, 0);
    platform::ScopedLogCapture log;
    // An empty suffix fails a precondition, which both logs the failing parameter and throws
    // PreconditionFailure.
    EXPECT_THROW(errorWithType("", 1), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: suffix"));
    // Internal failures use code 2125121002, the same code a throwing then step is rejected with,
    // and keep the reason as their description.
    auto failure = nqvExceptionWithReason("went wrong");
    EXPECT_EQ(failure->code, 2125121002);
    EXPECT_EQ(failure->localizedDescription(), "went wrong");
}
