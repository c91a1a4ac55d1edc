#include "Platform/Net/URLSessionDataTask.hpp"

#include "Platform/Net/NetworkThread.hpp"

namespace platform::net {

URLSessionDataTask::URLSessionDataTask(std::uint64_t identifier, URLRequest request, CookieJarPtr cookieJar,
                                       DispatchQueuePtr completionQueue, Completion completion, TransferLimits limits)
    : identifier_(identifier), request_(std::move(request)), cookieJar_(std::move(cookieJar)),
      completionQueue_(std::move(completionQueue)), completion_(std::move(completion)), limits_(limits) {}

void URLSessionDataTask::resume() {
    auto expected = State::Suspended;
    if (!state_.compare_exchange_strong(expected, State::Running, std::memory_order_acq_rel)) return;
    detail::NetworkThread::shared().start(shared_from_this());
}

void URLSessionDataTask::cancel() {
    auto current = state_.load(std::memory_order_acquire);
    while (current == State::Suspended || current == State::Running) {
        if (state_.compare_exchange_weak(current, State::Canceling, std::memory_order_acq_rel)) {
            detail::NetworkThread::shared().cancel(shared_from_this());
            return;
        }
    }
}

Task URLSessionDataTask::takeCompletion(HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error) {
    if (state_.exchange(State::Completed, std::memory_order_acq_rel) == State::Completed) return nullptr;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (!completion) return nullptr;
    return [completion = std::move(completion), response = std::move(response), data = std::move(data),
            error = std::move(error)]() mutable { completion(response, std::move(data), error); };
}

}  // namespace platform::net
