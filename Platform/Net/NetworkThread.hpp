#pragma once
// The process's one network thread: it owns a libcurl multi handle and drives every transfer of
// every session. Other threads only queue commands (start, cancel) and wake it, once per batch of
// commands; all libcurl handles are touched on this thread alone. Easy handles are kept for the
// next transfers, and the completions of one libcurl pass go out as one task per completion
// queue. Made on first use and kept for the life of the process. Internal to the HTTP platform.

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
    // Queues the task's completion for the end of this pass.
    void complete(const URLSessionDataTaskPtr& task, HTTPResponsePtr response, std::optional<std::string> data,
                  ErrorPtr error);
    void deliverCompletions();
    CURL* takeEasyHandle();
    void returnEasyHandle(CURL* easy);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::pair<Command, URLSessionDataTaskPtr>> commands_;
    // Set by the first command after a drain: later ones need not wake the thread again.
    bool wakeupPending_ = false;
    // Network thread only.
    std::map<URLSessionDataTask*, std::unique_ptr<Transfer>> transfers_;
    std::vector<CURL*> idleEasyHandles_;
    std::vector<std::pair<DispatchQueuePtr, Task>> completions_;
    std::thread thread_;
};

}  // namespace platform::net::detail
