/*
 * Drives a data task from resume to its one completion. The state atomic decides which path
 * delivers: resume may finish at once from a fresh cached reply, otherwise the network thread
 * claims the completion and posts it, and cancel only flips the state and notifies that thread. A
 * process-wide token counts each task from resume until its completion closure is gone.
 */
#include "Platform/Net/URLSessionDataTask.hpp"

#include "Platform/Net/NetworkThread.hpp"

namespace platform::net {

namespace {

std::atomic<std::size_t> runningTasks{0};

std::shared_ptr<void> countInFlight() {
    runningTasks.fetch_add(1);
    // A null shared_ptr with a deleter still runs that deleter when its last copy is destroyed, so
    // whoever holds the token keeps the task counted.
    return std::shared_ptr<void>(nullptr, [](void*) { runningTasks.fetch_sub(1); });
}

}  // namespace

std::size_t URLSessionDataTask::tasksInFlight() { return runningTasks.load(); }

URLSessionDataTask::URLSessionDataTask(std::uint64_t identifier, URLRequest request, CookieJarPtr cookieJar,
                                       DispatchQueuePtr completionQueue, Completion completion, TransferLimits limits,
                                       URLCachePtr cache)
    : identifier_(identifier), request_(std::move(request)), cookieJar_(std::move(cookieJar)),
      completionQueue_(std::move(completionQueue)), completion_(std::move(completion)), limits_(limits),
      cache_(std::move(cache)), currentRequest_(request_) {}

void URLSessionDataTask::resume() {
    auto expected = State::Suspended;
    // Only a suspended task starts; a repeated resume, or one after cancel, does nothing.
    if (!state_.compare_exchange_strong(expected, State::Running, std::memory_order_acq_rel)) return;
    inFlight_ = countInFlight();
    if (cache_) {
        decision_ = cache_->decisionForRequest(request_);
        if (decision_.kind == URLCache::Decision::Kind::Fresh) {
            // If another path already set Completed, it owns the completion and nothing is
            // delivered here.
            if (state_.exchange(State::Completed, std::memory_order_acq_rel) == State::Completed) return;
            auto completion = std::move(completion_);
            completion_ = nullptr;
            if (completion) {
                // The token moves into the closure, so the task counts as in flight until the
                // queued completion has run.
                completionQueue_->async([completion = std::move(completion), cached = decision_.cached,
                                         inFlight = std::move(inFlight_)] {
                    completion(cached->makeResponse(), cached->data, nullptr);
                });
            }
            return;
        }
        // From here on the decision's request goes on the wire, and the request time comes from
        // the cache's clock, the same clock that supplies the response time passed to
        // replyArrived.
        currentRequest_ = decision_.request;
        requestTime_ = cache_->now();
    }
    detail::NetworkThread::shared().start(shared_from_this());
}

void URLSessionDataTask::cancel() {
    auto current = state_.load(std::memory_order_acquire);
    while (current == State::Suspended || current == State::Running) {
        // compare_exchange_weak reloads `current` on failure, so the loop retries until it wins or
        // sees Canceling or Completed.
        if (state_.compare_exchange_weak(current, State::Canceling, std::memory_order_acq_rel)) {
            detail::NetworkThread::shared().cancel(shared_from_this());
            return;
        }
    }
}

URLSessionDataTask::Claim URLSessionDataTask::claimCompletion() {
    if (state_.exchange(State::Completed, std::memory_order_acq_rel) == State::Completed) return {};
    Claim claim{std::move(completion_), std::move(inFlight_)};
    completion_ = nullptr;
    return claim;
}

void URLSessionDataTask::deliver(Claim claim, HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error) {
    if (!claim) return;
    // Replies with a body pass through the cache, which may swap a 304 for the kept reply;
    // transport errors go straight to the caller.
    if (cache_ && response && data) {
        // The request and decision do not change once the task has completed.
        auto [delivered, body] = cache_->replyArrived(request_, decision_, std::move(response), std::move(*data),
                                                      sentWithCookies_.load(std::memory_order_relaxed), requestTime_,
                                                      cache_->now());
        claim.completion(delivered, std::move(body), nullptr);
        return;
    }
    claim.completion(std::move(response), std::move(data), std::move(error));
}

Task URLSessionDataTask::takeCompletion(HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error) {
    auto claim = claimCompletion();
    if (!claim) return nullptr;
    return [self = shared_from_this(), claim = std::move(claim), response = std::move(response), data = std::move(data),
            error = std::move(error)]() mutable {
        self->deliver(std::move(claim), std::move(response), std::move(data), std::move(error));
    };
}

}  // namespace platform::net
