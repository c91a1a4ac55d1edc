#pragma once
// The process's one network thread: it owns a libcurl multi handle and drives every transfer of
// every session. Other threads only queue commands (start, cancel) and wake it; all libcurl
// handles are touched on this thread alone. Made on first use and kept for the life of the
// process. Internal to the HTTP platform.

#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Net/URLSessionDataTask.hpp"

namespace platform::net::detail {

class NetworkThread {
public:
    static NetworkThread& shared();

    void start(URLSessionDataTaskPtr task);
    void cancel(URLSessionDataTaskPtr task);

    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

private:
    struct Transfer;
    enum class Command { Start, Cancel };

    NetworkThread();
    void post(Command command, URLSessionDataTaskPtr task);
    void run();
    void drainCommands();
    void begin(const URLSessionDataTaskPtr& task);
    bool attach(Transfer& transfer);
    void detach(Transfer& transfer);
    void finish(CURL* easy, CURLcode result);
    bool followRedirect(Transfer& transfer);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::pair<Command, URLSessionDataTaskPtr>> commands_;
    // Network thread only.
    std::map<URLSessionDataTask*, std::unique_ptr<Transfer>> transfers_;
    std::thread thread_;
};

}  // namespace platform::net::detail
