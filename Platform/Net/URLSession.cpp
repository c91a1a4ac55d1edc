/*
 * Creates sessions and their data tasks; each task receives the session's cookie jar, transfer
 * limits and cache, plus an identifier from a process-wide counter.
 */
#include "Platform/Net/URLSession.hpp"

namespace platform::net {
namespace {
// Shared by every session; fetch_add hands concurrent callers distinct numbers.
std::atomic<std::uint64_t> nextTaskIdentifier{1};
}

URLSessionConfiguration URLSessionConfiguration::defaultSessionConfiguration() {
    return URLSessionConfiguration{CookieJar::shared(), URLCache::shared(), TransferLimits{}};
}

std::shared_ptr<URLSession> URLSession::sessionWithConfiguration(URLSessionConfiguration configuration) {
    // Built with new because make_shared cannot reach the private constructor.
    return std::shared_ptr<URLSession>(new URLSession(std::move(configuration)));
}

URLSessionDataTaskPtr URLSession::dataTaskWithRequest(URLRequest request, DispatchQueuePtr completionQueue,
                                                      URLSessionDataTask::Completion completion) {
    return std::make_shared<URLSessionDataTask>(nextTaskIdentifier.fetch_add(1), std::move(request),
                                                configuration_.HTTPCookieStorage, std::move(completionQueue),
                                                std::move(completion), configuration_.transferLimits,
                                                configuration_.URLCache);
}

}  // namespace platform::net
