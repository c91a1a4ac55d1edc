// The cost the promise adds over posting the same callbacks straight to the same queue:
// one registration with delivery, and a ten-step `then` chain. Each promise benchmark runs
// interleaved with its floor; the "ratio" counter is promise time over floor time.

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

// The floor: `hops` callbacks posted one after another to the queue the promise delivers on, each
// posting the next, the last one waking the caller.
class Floor {
public:
    Floor(int hops, platform::DispatchQueuePtr queue, Latch& latch) : hops_(hops), queue_(std::move(queue)), latch_(latch) {}

    void runOnce() {
        hop(hops_);
        latch_.wait();
    }

private:
    void hop(int left) {
        if (left == 0) return latch_.signal();
        queue_->async([this, left] { hop(left - 1); });
    }

    int hops_;
    platform::DispatchQueuePtr queue_;
    Latch& latch_;
};

// Runs the floor and the promise work alternately, each iteration timing both and taking turns
// at going first, so that a change of the machine's load, and whatever the first half leaves to
// the second (a worker still spinning, say), weigh on both sides alike; reports their times and
// ratio.
template <typename PromiseWork>
void runAgainstFloor(benchmark::State& state, Floor& floor, PromiseWork&& promiseWork) {
    Clock::duration promiseTime{}, floorTime{};
    bool floorFirst = true;
    for (auto _ : state) {
        auto start = Clock::now();
        if (floorFirst) floor.runOnce();
        else promiseWork();
        auto middle = Clock::now();
        if (floorFirst) promiseWork();
        else floor.runOnce();
        auto end = Clock::now();
        const auto floorPart = floorFirst ? middle - start : end - middle;
        const auto promisePart = floorFirst ? end - middle : middle - start;
        floorFirst = !floorFirst;
        floorTime += floorPart;
        promiseTime += promisePart;
        state.SetIterationTime(std::chrono::duration<double>(promisePart).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    const double promiseSeconds = std::chrono::duration<double>(promiseTime).count();
    const double floorSeconds = std::chrono::duration<double>(floorTime).count();
    state.counters["promise_ns"] = promiseSeconds / iterations * 1e9;
    state.counters["floor_ns"] = floorSeconds / iterations * 1e9;
    state.counters["ratio"] = promiseSeconds / floorSeconds;
}

// Goal: at most 1.2 times the floor of one post.
void BM_RegistrationAndDelivery(benchmark::State& state) {
    auto queue = platform::DispatchQueue::makeSerial("bench.delivery");
    Latch latch;
    Floor floor(1, queue, latch);
    runAgainstFloor(state, floor, [&] {
        auto promise = nqv::NQVPromiseProvider::make();
        promise->done([&](const std::any&) { latch.signal(); }, queue);
        promise->fulfillWith(1);
        latch.wait();
    });
}

// Goal: at most twice the floor of eleven posts (ten steps and one delivery).
void BM_TenStepThenChain(benchmark::State& state) {
    auto queue = platform::DispatchQueue::makeSerial("bench.chain");
    Latch latch;
    Floor floor(11, queue, latch);
    runAgainstFloor(state, floor, [&] {
        auto source = nqv::NQVPromiseProvider::make();
        nqv::NQVPromisePtr last = source;
        for (int step = 0; step < 10; ++step) last = last->then([](const std::any& v) { return v; }, queue);
        last->done([&](const std::any&) { latch.signal(); }, queue);
        source->fulfillWith(1);
        latch.wait();
    });
}

}  // namespace

BENCHMARK(BM_RegistrationAndDelivery)->UseManualTime();
BENCHMARK(BM_TenStepThenChain)->UseManualTime();

BENCHMARK_MAIN();
