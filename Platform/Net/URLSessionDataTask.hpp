#pragma once
// One HTTP exchange of a URLSession. Made suspended; `resume` hands it to the network thread.
// Its completion runs exactly once, as a task on the queue given at creation, with the reply's
// response and bytes or with a transport error; `cancel` (safe from any thread, at any time)
// aborts the transfer, closing its connection, and completes with the cancellation error
// unless the reply was already complete. The network thread keeps a running task alive.
//
// What the transport refuses: a reply body beyond the size cap (counted after decoding), an
// exchange past its overall deadline, a redirect from https to http, a redirect that would carry
// the body to another origin, and a redirected hop to a link-local address; credentials the
// caller set (Authorization, Cookie) never go to another origin. A request that is not idempotent
// (POST, PATCH, ...) always gets a fresh connection, so libcurl never sends it twice.
//
// With a reply cache, `resume` first asks it: a fresh kept reply completes the task without a
// request; a stale one with a validator is asked for again conditionally, and a 304 completes with
// the kept reply. Replies are handed to the cache on the completion queue, before the completion.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Platform/Net/HTTPResponse.hpp"
#include "Platform/Net/URLCache.hpp"
#include "Platform/Net/URLRequest.hpp"

namespace platform::net {

namespace detail {
class NetworkThread;
}

// The limits of one exchange, from its session's configuration.
struct TransferLimits {
    // The largest reply body accepted, counted after content decoding: a larger one stops the
    // transfer and fails it (a small compressed reply may not inflate without bound).
    std::uint64_t maximumResponseSize = 32 * 1024 * 1024;
    // The longest an exchange may last in all, redirects included, in seconds. The idle limit
    // (no progress for 60 s) applies besides.
    double timeoutIntervalForResource = 300;
};

class URLSessionDataTask : public std::enable_shared_from_this<URLSessionDataTask> {
public:
    // After a transport failure the response and data are absent; after a reply the data holds
    // the body bytes (empty when there were none) and the error is null.
    using Completion = std::function<void(HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error)>;
    enum class State { Suspended, Running, Canceling, Completed };

    URLSessionDataTask(std::uint64_t identifier, URLRequest request, CookieJarPtr cookieJar,
                       DispatchQueuePtr completionQueue, Completion completion, TransferLimits limits = {},
                       URLCachePtr cache = nullptr);

    void resume();
    void cancel();

    // Tasks of every session resumed and not yet through their completion: what a caller that
    // waits for the network to fall quiet (the terminal's settle) watches.
    static std::size_t tasksInFlight();

    State state() const { return state_.load(std::memory_order_acquire); }
    std::uint64_t taskIdentifier() const { return identifier_; }
    const URLRequest& originalRequest() const { return request_; }
    // What goes on the wire: the original request, with the cache's conditions when it revalidates.
    // Set by `resume`.
    const URLRequest& currentRequest() const { return currentRequest_; }
    const CookieJarPtr& cookieJar() const { return cookieJar_; }
    const TransferLimits& limits() const { return limits_; }

private:
    friend class detail::NetworkThread;
    // The completion, taken by the network thread for one delivery; empty when it was taken
    // already. The task counts as in flight while a claim holds it.
    struct Claim {
        Completion completion;
        std::shared_ptr<void> inFlight;
        explicit operator bool() const { return static_cast<bool>(completion); }
    };
    // Any thread; the first call takes it.
    Claim claimCompletion();
    // Completion queue: runs the claimed completion with the task's results, replies passing
    // through the cache first.
    void deliver(Claim claim, HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error);
    // Any thread: the completion bound to its results, to be run on the completion queue; null
    // when it was already taken.
    Task takeCompletion(HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error);
    // Network thread: the request carried cookies (the caller's or the jar's).
    void markSentWithCookies() { sentWithCookies_.store(true, std::memory_order_relaxed); }
    const DispatchQueuePtr& completionQueue() const { return completionQueue_; }

    std::uint64_t identifier_;
    URLRequest request_;
    CookieJarPtr cookieJar_;
    DispatchQueuePtr completionQueue_;
    Completion completion_;
    // Counts the task in flight from `resume` until its completion has run (or the task is gone).
    std::shared_ptr<void> inFlight_;
    TransferLimits limits_;
    URLCachePtr cache_;
    URLRequest currentRequest_;
    URLCache::Decision decision_;
    double requestTime_ = 0;
    std::atomic<bool> sentWithCookies_{false};
    std::atomic<State> state_{State::Suspended};
};

using URLSessionDataTaskPtr = std::shared_ptr<URLSessionDataTask>;

}  // namespace platform::net
