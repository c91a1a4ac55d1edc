#pragma once
// The process's one network thread: it owns a libcurl multi handle and drives every transfer of
// every session. Other threads only queue commands (start, cancel), and wake it when it sleeps,
// once per batch of commands; all libcurl handles are touched on this thread alone. Since this
// one thread carries every transfer, work that needs no libcurl handle stays off it: a transfer's
// request, header list and cookies are made on the thread that starts it, and a reply's header
// fields, response and cookies on the thread that delivers it. Memory this thread allocates and
// another thread frees makes the two contend for the allocator's locks, so the thread that starts
// a transfer also makes room for its reply. Easy handles are kept, with the options every transfer
// shares, for the next transfers, and the completions of one libcurl pass go out as one task per
// completion queue. Made on first use and kept for the life of the process. Internal to the HTTP
// platform.

#include <curl/curl.h>

#include <atomic>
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
    struct Finished;
    struct Delivery;
    enum class Command { Start, Cancel };

    struct Queued {
        Command command;
        URLSessionDataTaskPtr task;
        std::unique_ptr<Transfer> transfer;  // Start only
    };

    NetworkThread();
    void post(Queued queued);
    void run();
    void drainCommands();
    void begin(std::unique_ptr<Transfer> transfer);
    // Any thread: checks the transfer's request and makes its header list. False when the
    // request cannot be sent; then `error` tells why.
    static bool prepare(Transfer& transfer, ErrorPtr& error);
    bool attach(Transfer& transfer);
    void detach(Transfer& transfer);
    // Drops the task's transfer from those in flight; it is freed with the next delivery.
    void retire(URLSessionDataTask* task);
    // Takes the task's transfer out of those in flight.
    std::unique_ptr<Transfer> takeTransfer(URLSessionDataTask* task);
    void finish(CURL* easy, CURLcode result);
    bool followRedirect(Transfer& transfer);
    // Queue the task's completion for the end of this pass: a reply (its response is made on the
    // completion queue) or a failure.
    void completeWithReply(std::unique_ptr<Transfer> transfer, bool cookiesStored);
    void complete(const URLSessionDataTaskPtr& task, ErrorPtr error);
    // Completion queue.
    static void deliver(Finished& finished);
    // Whether any went out.
    bool deliverCompletions();
    // Spins for a short while until a command is queued; whether one is.
    bool awaitCommandsBriefly();
    static bool spinAllowed();
    CURL* takeEasyHandle();
    void returnEasyHandle(CURL* easy);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<Queued> commands_;
    // The thread is asleep in its poll (or about to be): a command must wake it.
    bool polling_ = false;
    // Set by the first command that woke the poll: later ones need not wake it again.
    bool wakeupPending_ = false;
    std::atomic<bool> commandsQueued_{false};
    // Network thread only.
    std::map<URLSessionDataTask*, std::unique_ptr<Transfer>> transfers_;
    std::vector<CURL*> idleEasyHandles_;
    std::vector<Queued> drained_;
    std::vector<std::unique_ptr<Transfer>> spent_;
    std::vector<Finished> completions_;
    std::vector<Finished> delivering_;
    std::thread thread_;
};

}  // namespace platform::net::detail
