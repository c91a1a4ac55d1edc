#pragma once
// The session manager of the HTTP platform: sends data tasks over one URLSession and runs the
// reply check of its reply decoder (by default the raw check: status 200 to 299, any content
// type) on every reply before its completion sees it. Completions run on the manager's
// completion queue. Any thread.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Net/HTTPResponseSerializer.hpp"
#include "Platform/Net/URLSession.hpp"

namespace platform::net {

class HTTPSessionManager {
public:
    // The reply's response (absent after a transport failure), what the reply decoder let
    // through (the body bytes for the raw decoder) and the error of the failure, if any.
    using Completion = std::function<void(HTTPResponsePtr response, std::any responseObject, ErrorPtr error)>;

    HTTPSessionManager(URLSessionConfiguration configuration, DispatchQueuePtr completionQueue);

    URLSessionDataTaskPtr dataTaskWithRequest(URLRequest request, Completion completion);

    const URLSessionPtr& session() const { return session_; }
    const DispatchQueuePtr& completionQueue() const { return completionQueue_; }
    void setCompletionQueue(DispatchQueuePtr queue) { completionQueue_ = std::move(queue); }
    const HTTPResponseSerializerPtr& responseSerializer() const { return responseSerializer_; }
    void setResponseSerializer(HTTPResponseSerializerPtr serializer) { responseSerializer_ = std::move(serializer); }

private:
    URLSessionPtr session_;
    DispatchQueuePtr completionQueue_;
    HTTPResponseSerializerPtr responseSerializer_;
};

using HTTPSessionManagerPtr = std::shared_ptr<HTTPSessionManager>;

}  // namespace platform::net
