#pragma once
// One HTTP request as the transport sends it: the URL text, the method, the header fields and
// the body bytes. A plain value, built by the request encoders and copied into a data task.

#include <optional>
#include <string>

#include "Platform/Net/HTTPHeaders.hpp"

namespace platform::net {

struct URLRequest {
    std::string url;
    std::string httpMethod = "GET";
    HTTPHeaders headers;
    // Absent: no body. Bytes, not text: the encoders decide the encoding.
    std::optional<std::string> body;

    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers.value(name); }
    void setValueForHTTPHeaderField(std::string value, std::string_view name) { headers.set(name, std::move(value)); }
};

}  // namespace platform::net
