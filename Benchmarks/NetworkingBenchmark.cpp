// 1,000 small replies fetched from the stand-in service with 8 requests in flight: through
// NQVNetworking (encoders, transport thread, promise delivery, JSON decoding) and, in the same
// run, as bare libcurl multi transfers of the same URL. Both sides send the same request headers,
// keep the same number of connections cached and start each timed pass on warm connections.
// The counters give both rates and their ratio (NQVNetworking / bare libcurl); bare libcurl is
// the floor. A third pass sends the same requests through the transport alone (URLSession,
// completions on the global queue), which tells the transport's share of the gap from that of
// the client's encoders, decoders and promises.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

// One pass of requests through the HTTP client. Completions run on the global queue after the
// caller may have stopped waiting, so they hold the pass (and the client) strongly.
class ClientPass : public std::enable_shared_from_this<ClientPass> {
public:
    ClientPass(std::shared_ptr<nqv::NQVNetworking> client, std::string url, int transfers)
        : client_(std::move(client)), url_(std::move(url)), transfers_(transfers) {}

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
        auto self = shared_from_this();
        client_->GET(url_, nullptr, nqv::NQVResponseTypeJSON)
            .done([self](const nqv::NQVNetworkingResponsePtr&) { self->onCompletion(); },
                  [self](const platform::ErrorPtr&) { self->onCompletion(); }, platform::DispatchQueue::global());
    }

    void onCompletion() {
        startNext();
        std::lock_guard lock(mutex_);
        if (++completed_ == transfers_) finished_.notify_one();
    }

    std::shared_ptr<nqv::NQVNetworking> client_;
    std::string url_;
    int transfers_;
    std::atomic<int> started_{0};
    std::mutex mutex_;
    std::condition_variable finished_;
    int completed_ = 0;
};

double fetchWithClient(const std::shared_ptr<nqv::NQVNetworking>& client, const std::string& url, int transfers) {
    return std::make_shared<ClientPass>(client, url, transfers)->run();
}

// The same requests as the client sends, through the transport with nothing above it.
class TransportPass : public std::enable_shared_from_this<TransportPass> {
public:
    TransportPass(std::shared_ptr<platform::net::URLSession> session, platform::net::URLRequest request, int transfers)
        : session_(std::move(session)), request_(std::move(request)), transfers_(transfers) {}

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
        auto self = shared_from_this();
        session_
            ->dataTaskWithRequest(request_, platform::DispatchQueue::global(),
                                  [self](platform::net::HTTPResponsePtr, std::optional<std::string>,
                                         platform::ErrorPtr) { self->onCompletion(); })
            ->resume();
    }

    void onCompletion() {
        startNext();
        std::lock_guard lock(mutex_);
        if (++completed_ == transfers_) finished_.notify_one();
    }

    std::shared_ptr<platform::net::URLSession> session_;
    platform::net::URLRequest request_;
    int transfers_;
    std::atomic<int> started_{0};
    std::mutex mutex_;
    std::condition_variable finished_;
    int completed_ = 0;
};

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
    auto fetchWithTransport = [&](int transfers) {
        return std::make_shared<TransportPass>(session, *request, transfers)->run();
    };
    // Passes of the three kinds take turns, each kind going first as often as the others, so that
    // a slow moment of the machine falls on all of them alike; medians leave such moments out.
    std::vector<double> clientSeconds, curlSeconds, transportSeconds;
    const std::function<void()> passes[] = {
        [&] { clientSeconds.push_back(fetchWithClient(client, url, kTransfers)); },
        [&] { curlSeconds.push_back(floor.run(kTransfers)); },
        [&] { transportSeconds.push_back(fetchWithTransport(kTransfers)); },
    };
    // Each side opens its connections before it is timed.
    fetchWithClient(client, url, kInFlight);
    floor.run(kInFlight);
    fetchWithTransport(kInFlight);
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
}
BENCHMARK(BM_SmallRepliesFromTheStandIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace
