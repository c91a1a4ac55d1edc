#pragma once
// What a request of the HTTP client is fulfilled with: the reply's response and its decoded
// body. The body is empty for none, a std::string of bytes for raw replies, or an
// nlohmann::json document (JSON replies and dictionaries read from XML). Filled by the client
// on its completion queue before it is delivered; read-only for consumers afterwards.

#include <any>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Net/HTTPRequestOperation.hpp"
#include "Platform/Net/HTTPResponse.hpp"

namespace nqv {

class NQVNetworkingResponse;
using NQVNetworkingResponsePtr = std::shared_ptr<NQVNetworkingResponse>;

class NQVNetworkingResponse {
public:
    // A new record of a finished request: its response and its decoded reply, as they are.
    static NQVNetworkingResponsePtr responseWithOperation(const platform::net::HTTPRequestOperation& operation) {
        auto record = std::make_shared<NQVNetworkingResponse>();
        record->setResponse(operation.response);
        record->setBody(operation.responseObject);
        return record;
    }

    const platform::net::HTTPResponsePtr& response() const { return response_; }
    void setResponse(platform::net::HTTPResponsePtr response) { response_ = std::move(response); }

    const std::any& body() const { return body_; }
    void setBody(std::any body) { body_ = std::move(body); }

    bool hasBody() const { return body_.has_value(); }
    // The raw bytes, or null when the body is not raw.
    const std::string* bodyData() const { return std::any_cast<std::string>(&body_); }
    // The decoded document, or null when the body is not one.
    const nlohmann::json* bodyJSON() const { return std::any_cast<nlohmann::json>(&body_); }

private:
    platform::net::HTTPResponsePtr response_;
    std::any body_;
};

}  // namespace nqv
