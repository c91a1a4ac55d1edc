/*
 * Builds one session from the configuration at construction and wraps each data task's completion
 * so the reply goes through the decoder held when the task was made.
 */
#include "Platform/Net/HTTPSessionManager.hpp"

namespace platform::net {

HTTPSessionManager::HTTPSessionManager(URLSessionConfiguration configuration, DispatchQueuePtr completionQueue)
    : session_(URLSession::sessionWithConfiguration(std::move(configuration))),
      completionQueue_(std::move(completionQueue)),
      responseSerializer_(HTTPResponseSerializer::serializer()) {}

URLSessionDataTaskPtr HTTPSessionManager::dataTaskWithRequest(URLRequest request, Completion completion) {
    // The decoder is taken now: a later replacement does not change a request already sent.
    auto serializer = responseSerializer_;
    return session_->dataTaskWithRequest(
        std::move(request), completionQueue_,
        [serializer, completion = std::move(completion)](HTTPResponsePtr response, std::optional<std::string> data,
                                                         ErrorPtr error) {
            // A transport failure skips the decoder: the completion gets the response as it came,
            // no object and the transport error.
            if (error) {
                completion(std::move(response), {}, std::move(error));
                return;
            }
            ErrorPtr checkError;
            // Without a decoder the body passes unchecked as a std::string; otherwise the
            // decoder's object and its check error go to the completion together.
            auto object = serializer ? serializer->responseObjectForResponse(response, data, checkError)
                                     : (data ? std::any(*data) : std::any());
            completion(std::move(response), std::move(object), std::move(checkError));
        });
}

}  // namespace platform::net
