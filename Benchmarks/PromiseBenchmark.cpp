// The cost the promise adds over posting the same callbacks straight to the same queue:
// one registration with delivery, and a ten-step `then` chain. Each promise benchmark runs beside
// its floor in the same process; the "ratio" counter is promise time over floor time.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <benchmark/benchmark.h>

#include "Classes/NQVPromise/NQVPromiseProvider.hpp"

namespace {

using Clock = std::chrono::steady_clock;

class Latch {
public:
    void signal() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        condition_.notify_one();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        condition_.wait(lock, [&] { return done_; });
        done_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool done_ = false;
};

double floorSeconds(int hops, int iterations) {
    auto queue = platform::DispatchQueue::makeSerial("bench.floor");
    Latch latch;
    auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) {
        std::function<void(int)> hop = [&](int left) {
            if (left == 0) return latch.signal();
            queue->async([&hop, left] { hop(left - 1); });
        };
        hop(hops);
        latch.wait();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reports the promise's time per iteration beside the floor's, and their ratio.
void reportAgainstFloor(benchmark::State& state, double promiseSeconds, int hops) {
    const int floorIterations = 20000 / hops;
    double perIteration = promiseSeconds / static_cast<double>(state.iterations());
    double floorPerIteration = floorSeconds(hops, floorIterations) / floorIterations;
    state.counters["promise_ns"] = perIteration * 1e9;
    state.counters["floor_ns"] = floorPerIteration * 1e9;
    state.counters["ratio"] = perIteration / floorPerIteration;
}

void BM_RegistrationAndDelivery(benchmark::State& state) {
    auto queue = platform::DispatchQueue::makeSerial("bench.delivery");
    Latch latch;
    auto start = Clock::now();
    for (auto _ : state) {
        auto promise = nqv::NQVPromiseProvider::make();
        promise->done([&](const std::any&) { latch.signal(); }, queue);
        promise->fulfillWith(1);
        latch.wait();
    }
    reportAgainstFloor(state, std::chrono::duration<double>(Clock::now() - start).count(), 1);
}

void BM_TenStepThenChain(benchmark::State& state) {
    auto queue = platform::DispatchQueue::makeSerial("bench.chain");
    Latch latch;
    auto start = Clock::now();
    for (auto _ : state) {
        auto source = nqv::NQVPromiseProvider::make();
        nqv::NQVPromisePtr last = source;
        for (int step = 0; step < 10; ++step) last = last->then([](const std::any& v) { return v; }, queue);
        last->done([&](const std::any&) { latch.signal(); }, queue);
        source->fulfillWith(1);
        latch.wait();
    }
    // Ten steps and one delivery: eleven callbacks posted to the queue.
    reportAgainstFloor(state, std::chrono::duration<double>(Clock::now() - start).count(), 11);
}

}  // namespace

BENCHMARK(BM_RegistrationAndDelivery)->UseRealTime();
BENCHMARK(BM_TenStepThenChain)->UseRealTime();

BENCHMARK_MAIN();
