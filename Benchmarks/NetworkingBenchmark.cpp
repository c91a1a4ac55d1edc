// 1,000 small replies fetched from the stand-in service with 8 requests in flight: through
// NQVNetworking (encoders, transport thread, promise delivery, JSON decoding) and, in the same
// run, as bare libcurl transfers of the same URL. The counters give both rates and their ratio
// (NQVNetworking / bare libcurl); bare libcurl is the floor.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace {

constexpr int kTransfers = 1000;
constexpr int kInFlight = 8;

using Clock = std::chrono::steady_clock;

// Seconds for kTransfers GETs through the HTTP client, kInFlight at a time: each completion,
// delivered on the global queue, starts the next request.
double fetchWithClient(nqv::NQVNetworking& client, const std::string& url) {
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<int> started{0};
    std::atomic<int> completed{0};
    std::function<void()> next;
    auto onCompletion = [&] {
        if (completed.fetch_add(1) + 1 == kTransfers) {
            std::lock_guard lock(mutex);
            finished.notify_one();
        }
        next();
    };
    next = [&] {
        if (started.fetch_add(1) >= kTransfers) return;
        client.GET(url, nullptr, nqv::NQVResponseTypeJSON)
            .done([&](const nqv::NQVNetworkingResponsePtr&) { onCompletion(); },
                  [&](const platform::ErrorPtr&) { onCompletion(); }, platform::DispatchQueue::global());
    };
    auto begin = Clock::now();
    for (int i = 0; i < kInFlight; ++i) next();
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return completed.load() == kTransfers; });
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// Seconds for the same transfers with a bare libcurl multi handle on this thread.
double fetchWithCurl(const std::string& url) {
    CURLM* multi = curl_multi_init();
    CURL* handles[kInFlight];
    int started = 0, completed = 0;
    auto begin = Clock::now();
    for (auto& handle : handles) {
        handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_multi_add_handle(multi, handle);
        ++started;
    }
    while (completed < kTransfers) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            ++completed;
            CURL* handle = message->easy_handle;
            curl_multi_remove_handle(multi, handle);
            if (started < kTransfers) {
                ++started;
                curl_multi_add_handle(multi, handle);
            }
        }
        if (completed < kTransfers) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (auto& handle : handles) curl_easy_cleanup(handle);
    curl_multi_cleanup(multi);
    return seconds;
}

void BM_SmallRepliesFromTheStandIn(benchmark::State& state) {
    nqv::standin::StandInServer server;
    if (!server.start()) {
        state.SkipWithError("the stand-in could not start");
        return;
    }
    nqv::standin::CannedReply reply;
    reply.body = R"({"response":{"returnCode":"0"}})";
    server.setReply("GET", "/bench/small", reply);
    const std::string url = server.urlFor("/bench/small");
    nqv::NQVNetworking client;
    double clientSeconds = 0, curlSeconds = 0;
    for (auto _ : state) {
        clientSeconds += fetchWithClient(client, url);
        curlSeconds += fetchWithCurl(url);
    }
    double transfers = static_cast<double>(kTransfers) * static_cast<double>(state.iterations());
    double clientRate = transfers / clientSeconds;
    double curlRate = transfers / curlSeconds;
    state.counters["nqv_requests_per_second"] = clientRate;
    state.counters["curl_requests_per_second"] = curlRate;
    state.counters["nqv_to_curl_ratio"] = clientRate / curlRate;
}
BENCHMARK(BM_SmallRepliesFromTheStandIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
