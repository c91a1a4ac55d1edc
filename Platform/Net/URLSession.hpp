#pragma once
// An HTTP session: the configuration shared by its data tasks (cookie jar, reply cache). Every
// session's transfers run on the one network thread of the process (libcurl's multi interface).
// Certificates are always verified against the system's trust store; nothing turns that off.
// Any thread.

#include <atomic>
#include <memory>

#include "Platform/Net/CookieJar.hpp"
#include "Platform/Net/URLCache.hpp"
#include "Platform/Net/URLSessionDataTask.hpp"

namespace platform::net {

struct URLSessionConfiguration {
    // Cookies sent with every request and stored from every reply; none when null.
    CookieJarPtr HTTPCookieStorage;
    URLCachePtr URLCache;
    // The reply size cap and the overall deadline of every task.
    TransferLimits transferLimits;

    // The shared cookie jar and the shared cache.
    static URLSessionConfiguration defaultSessionConfiguration();
};

class URLSession {
public:
    static std::shared_ptr<URLSession> sessionWithConfiguration(URLSessionConfiguration configuration);

    // A suspended task; its completion runs on `completionQueue`.
    URLSessionDataTaskPtr dataTaskWithRequest(URLRequest request, DispatchQueuePtr completionQueue,
                                              URLSessionDataTask::Completion completion);

    const URLSessionConfiguration& configuration() const { return configuration_; }

private:
    explicit URLSession(URLSessionConfiguration configuration) : configuration_(std::move(configuration)) {}
    URLSessionConfiguration configuration_;
};

using URLSessionPtr = std::shared_ptr<URLSession>;

}  // namespace platform::net
