// The network thread under load from several threads at once, with requests cancelled at random
// moments: every task completes exactly once, with its reply or the cancellation error. Also built
// into the ThreadSanitizer run.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Platform/Net/URLError.hpp"
#include "Platform/Net/URLSession.hpp"
#include "Tests/Platform/Net/HostileServer.hpp"

namespace platform::net {
namespace {

TEST(NetworkThreadStressTests, RequestsCancelledAtRandomCompleteExactlyOnce) {
    testing::HostileServer server;
    server.reply("/ok", {200, {{"Content-Type", "application/json"}}, "{}"});
    server.trickle("/slow", std::chrono::milliseconds(20));
    auto session = URLSession::sessionWithConfiguration({});
    constexpr int kThreads = 4;
    constexpr int kRequestsPerThread = 50;

    std::mutex mutex;
    std::condition_variable allDone;
    int completions = 0, replies = 0, cancellations = 0, others = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            auto queue = DispatchQueue::makeSerial("com.nqv.test.stress");
            for (int i = 0; i < kRequestsPerThread; ++i) {
                URLRequest request;
                // Slow requests never finish by themselves: each of them is cancelled.
                bool slow = random() % 4 == 0;
                request.url = server.urlFor(slow ? "/slow" : "/ok");
                auto task = session->dataTaskWithRequest(
                    request, queue, [&](HTTPResponsePtr response, std::optional<std::string>, ErrorPtr error) {
                        std::lock_guard lock(mutex);
                        if (response && !error) ++replies;
                        else if (error && error->code == kURLErrorCancelled) ++cancellations;
                        else ++others;
                        if (++completions == kThreads * kRequestsPerThread) allDone.notify_one();
                    });
                task->resume();
                if (slow || random() % 3 == 0) {
                    // Cancel at once, or after the thread had a moment to start the transfer.
                    if (random() % 2) std::this_thread::yield();
                    task->cancel();
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::unique_lock lock(mutex);
    ASSERT_TRUE(allDone.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return completions == kThreads * kRequestsPerThread; }))
        << completions << " of " << kThreads * kRequestsPerThread << " completed";
    EXPECT_EQ(replies + cancellations + others, kThreads * kRequestsPerThread);
    EXPECT_EQ(others, 0);
    EXPECT_GT(cancellations, 0);
    EXPECT_GT(replies, 0);
}

}  // namespace
}  // namespace platform::net
