// 1,000 small replies fetched from the stand-in service with 8 requests in flight: through
// NQVNetworking (encoders, transport thread, promise delivery, JSON decoding) and, in the same
// run, as bare libcurl multi transfers of the same URL. Both sides send the same request headers,
// keep the same number of connections cached and start each timed pass on warm connections.
// The counters give both rates and their ratio (NQVNetworking / bare libcurl); bare libcurl is
// the floor. A third pass sends the same requests through the transport alone (URLSession,
// completions on the global queue), which tells the transport's share of the gap from that of
// the client's encoders, decoders and promises. Since one network thread carries every transfer,
// its CPU time per request is reported beside that of the thread that drives the bare libcurl
// passes: a steadier measure of the transport's own cost than rates on a busy machine.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Platform/Net/HTTPRequestSerializer.hpp"
#include "Platform/Net/URLSession.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace {

constexpr int kTransfers = 1000;
constexpr int kInFlight = 8;
// The client's connection cache (NetworkThread) is this size too.
constexpr long kConnectionCacheSize = 64;

using Clock = std::chrono::steady_clock;

// One pass of requests, kInFlight at a time: `send` starts one request and calls its argument
// when the request ends. Completions run on the global queue after the caller may have stopped
// waiting, so they hold the pass (and what `send` uses) strongly.
class Pass : public std::enable_shared_from_this<Pass> {
public:
    using Send = std::function<void(std::function<void()> ended)>;

    Pass(Send send, int transfers) : send_(std::move(send)), transfers_(transfers) {}

    // Seconds until every transfer has completed.
    double run() {
        auto begin = Clock::now();
        for (int i = 0; i < kInFlight; ++i) startNext();
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return completed_ == transfers_; });
        return std::chrono::duration<double>(Clock::now() - begin).count();
    }

private:
    void startNext() {
        if (started_.fetch_add(1) >= transfers_) return;
        send_([self = shared_from_this()] { self->onCompletion(); });
    }

    void onCompletion() {
        startNext();
        std::lock_guard lock(mutex_);
        if (++completed_ == transfers_) finished_.notify_one();
    }

    Send send_;
    int transfers_;
    std::atomic<int> started_{0};
    std::mutex mutex_;
    std::condition_variable finished_;
    int completed_ = 0;
};

// Through the HTTP client.
double fetchWithClient(const std::shared_ptr<nqv::NQVNetworking>& client, const std::string& url, int transfers) {
    auto send = [client, url](std::function<void()> ended) {
        client->GET(url, nullptr, nqv::NQVResponseTypeJSON)
            .done([ended](const nqv::NQVNetworkingResponsePtr&) { ended(); },
                  [ended](const platform::ErrorPtr&) { ended(); }, platform::DispatchQueue::global());
    };
    return std::make_shared<Pass>(send, transfers)->run();
}

// The same requests as the client sends, through the transport with nothing above it.
double fetchWithTransport(const std::shared_ptr<platform::net::URLSession>& session,
                          const platform::net::URLRequest& request, int transfers) {
    auto send = [session, request](std::function<void()> ended) {
        session
            ->dataTaskWithRequest(request, platform::DispatchQueue::global(),
                                  [ended](platform::net::HTTPResponsePtr, std::optional<std::string>,
                                          platform::ErrorPtr) { ended(); })
            ->resume();
    };
    return std::make_shared<Pass>(send, transfers)->run();
}

// The schedstat file of this process's thread of that name, if the kernel keeps one.
std::optional<std::filesystem::path> threadStatistics(const std::string& name) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(entry.path() / "comm");
        std::string threadName;
        if (std::getline(comm, threadName) && threadName == name && std::filesystem::exists(entry.path() / "schedstat")) {
            return entry.path() / "schedstat";
        }
    }
    return std::nullopt;
}

// Seconds the thread has run, from its schedstat file (nanoseconds on the CPU come first).
double threadCPUSeconds(const std::filesystem::path& statistics) {
    std::ifstream file(statistics);
    double nanoseconds = 0;
    file >> nanoseconds;
    return nanoseconds / 1e9;
}

double callingThreadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// A bare libcurl multi handle driven on the calling thread, kept across passes like the client's.
class CurlFloor {
public:
    explicit CurlFloor(std::string url) : url_(std::move(url)) {
        multi_ = curl_multi_init();
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kConnectionCacheSize);
        // The header fields the client's form encoder adds to every request.
        auto encoder = platform::net::HTTPRequestSerializer::serializer();
        for (const auto& [name, value] : encoder->HTTPRequestHeaders().fields()) {
            headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
        }
        for (auto& handle : handles_) {
            handle = curl_easy_init();
            curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers_);
        }
    }
    ~CurlFloor() {
        for (auto& handle : handles_) curl_easy_cleanup(handle);
        curl_multi_cleanup(multi_);
        curl_slist_free_all(headers_);
    }
    CurlFloor(const CurlFloor&) = delete;
    CurlFloor& operator=(const CurlFloor&) = delete;

    double run(int transfers) {
        int started = 0, completed = 0;
        auto begin = Clock::now();
        for (auto& handle : handles_) {
            curl_multi_add_handle(multi_, handle);
            ++started;
        }
        while (completed < transfers) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                ++completed;
                CURL* handle = message->easy_handle;
                curl_multi_remove_handle(multi_, handle);
                if (started < transfers) {
                    ++started;
                    curl_multi_add_handle(multi_, handle);
                }
            }
            if (completed < transfers) curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
        return std::chrono::duration<double>(Clock::now() - begin).count();
    }

private:
    std::string url_;
    CURLM* multi_ = nullptr;
    curl_slist* headers_ = nullptr;
    CURL* handles_[kInFlight]{};
};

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
    auto client = std::make_shared<nqv::NQVNetworking>();
    CurlFloor floor(url);
    auto session = platform::net::URLSession::sessionWithConfiguration(
        platform::net::URLSessionConfiguration::defaultSessionConfiguration());
    platform::ErrorPtr encodingError;
    auto request = platform::net::HTTPRequestSerializer::serializer()->requestWithMethod("GET", url, nullptr, encodingError);
    if (!request) {
        state.SkipWithError("the request could not be encoded");
        return;
    }
    // Passes of the three kinds take turns, each kind going first as often as the others, so that
    // a slow moment of the machine falls on all of them alike; medians leave such moments out.
    std::vector<double> clientSeconds, curlSeconds, transportSeconds;
    std::vector<double> networkThreadSeconds, curlThreadSeconds;
    // Each side opens its connections before it is timed.
    fetchWithClient(client, url, kInFlight);
    floor.run(kInFlight);
    fetchWithTransport(session, *request, kInFlight);
    const auto networkThread = threadStatistics("nqv-network");
    const std::function<void()> passes[] = {
        [&] {
            double cpu = networkThread ? threadCPUSeconds(*networkThread) : 0;
            clientSeconds.push_back(fetchWithClient(client, url, kTransfers));
            if (networkThread) networkThreadSeconds.push_back(threadCPUSeconds(*networkThread) - cpu);
        },
        [&] {
            double cpu = callingThreadCPUSeconds();
            curlSeconds.push_back(floor.run(kTransfers));
            curlThreadSeconds.push_back(callingThreadCPUSeconds() - cpu);
        },
        [&] { transportSeconds.push_back(fetchWithTransport(session, *request, kTransfers)); },
    };
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 3; ++i) passes[(round + i) % 3]();
        ++round;
    }
    double clientRate = kTransfers / median(clientSeconds);
    double curlRate = kTransfers / median(curlSeconds);
    state.counters["nqv_requests_per_second"] = clientRate;
    state.counters["curl_requests_per_second"] = curlRate;
    state.counters["nqv_to_curl_ratio"] = clientRate / curlRate;
    state.counters["transport_to_curl_ratio"] = kTransfers / median(transportSeconds) / curlRate;
    state.counters["curl_thread_us_per_request"] = median(curlThreadSeconds) / kTransfers * 1e6;
    if (!networkThreadSeconds.empty()) {
        state.counters["network_thread_us_per_request"] = median(networkThreadSeconds) / kTransfers * 1e6;
    }
}
BENCHMARK(BM_SmallRepliesFromTheStandIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace
