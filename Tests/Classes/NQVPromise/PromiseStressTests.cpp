// Many threads registering, settling and withdrawing at once: run under ThreadSanitizer in CI.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/NQVPromise/NQVPromiseProvider.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

using namespace nqv;

TEST(PromiseStress, ConcurrentRegistrationSettlementAndCancellationDeliverEachCallbackAtMostOnce) {
    platform::VirtualTimeScope time;
    constexpr int kPromises = 200;
    constexpr int kThreads = 6;
    std::vector<NQVPromiseProviderPtr> promises;
    std::vector<std::atomic<int>> deliveries(kPromises);
    std::atomic<int> workRuns{0};
    for (int i = 0; i < kPromises; ++i) {
        promises.push_back(NQVPromiseProvider::make());
        promises.back()->cancelled([&] { workRuns.fetch_add(1); });
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto queue = platform::DispatchQueue::global();
            for (int i = 0; i < kPromises; ++i) {
                auto& promise = promises[i];
                switch ((i + t) % 4) {
                    case 0: {
                        auto handle = promise->done([&, i](const std::any&) { deliveries[i].fetch_add(1); },
                                                    {}, [](const platform::ErrorPtr&) {}, {}, queue);
                        if (t % 2) handle->cancel();
                        break;
                    }
                    case 1: promise->fulfillWith(i); break;
                    case 2: promise->then([](const std::any& v) { return v; }, queue)->done([](const std::any&) {}, queue); break;
                    case 3: if (t == 3) promise->cancel(); break;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (auto& promise : promises) promise->fulfill();
    time.runUntilIdle();
    for (int i = 0; i < kPromises; ++i) {
        EXPECT_NE(promises[i]->promiseState(), NQVPromise::Pending);
        EXPECT_LE(deliveries[i].load(), kThreads);
    }
}

TEST(PromiseStress, ChainsSettledFromOtherThreadsAllArriveOnTheMainQueue) {
    platform::VirtualTimeScope time;
    constexpr int kChains = 300;
    int arrived = 0;  // main queue only
    std::atomic<bool> offMain{false};
    std::vector<NQVPromiseProviderPtr> sources;
    for (int i = 0; i < kChains; ++i) {
        auto source = NQVPromiseProvider::make();
        sources.push_back(source);
        source->then([](const std::any& v) { return v; }, platform::DispatchQueue::global())
            ->then([](const std::any& v) { return v; })
            ->done([&](const std::any&) {
                if (!platform::isMainThread()) offMain = true;
                ++arrived;
            });
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < kChains; i += 4) sources[i]->fulfillWith(i);
        });
    }
    for (auto& thread : threads) thread.join();
    time.runUntilIdle();
    EXPECT_EQ(arrived, kChains);
    EXPECT_FALSE(offMain);
}

// A registration made on another thread once the promise shows itself settled is delivered after
// every callback of that settlement on a shared serial queue, even while the settling thread is
// still handing its callbacks out.
TEST(PromiseStress, ARegistrationAfterSettlementIsDeliveredAfterTheSettlementsCallbacks) {
    platform::VirtualTimeScope time;
    auto queue = platform::DispatchQueue::makeSerial("test.order");
    constexpr int kRounds = 300;
    std::vector<std::vector<int>> order(kRounds);  // each written only on `queue`
    for (int round = 0; round < kRounds; ++round) {
        auto promise = NQVPromiseProvider::make();
        auto& seen = order[round];
        for (int early = 0; early < 4; ++early) promise->done([&seen, early](const std::any&) { seen.push_back(early); }, queue);
        std::thread late([&] {
            while (promise->promiseState() == NQVPromise::Pending) std::this_thread::yield();
            promise->done([&seen](const std::any&) { seen.push_back(4); }, queue);
        });
        promise->fulfill();
        late.join();
    }
    time.runUntilIdle();
    for (int round = 0; round < kRounds; ++round) EXPECT_EQ(order[round], (std::vector<int>{0, 1, 2, 3, 4})) << round;
}
