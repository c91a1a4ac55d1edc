#pragma once
// The status line and header fields of an HTTP reply, for the URL that answered. Immutable once
// made and shared by pointer between the transport, the reply decoders and promise consumers.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Net/HTTPHeaders.hpp"

namespace platform::net {

class HTTPResponse {
public:
    HTTPResponse(std::string url, int statusCode, std::string httpVersion, HTTPHeaders headerFields);

    const std::string& url() const { return url_; }
    int statusCode() const { return statusCode_; }
    // "1.1", "2", ...
    const std::string& httpVersion() const { return httpVersion_; }
    const HTTPHeaders& allHeaderFields() const { return headerFields_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headerFields_.value(name); }

    // The declared content type without parameters, in lower case; absent when none is declared.
    std::optional<std::string> mimeType() const;
    // The "charset" parameter of the content type, if any.
    std::optional<std::string> textEncodingName() const;

    // The platform's short text for a status ("not found" for 404).
    static std::string localizedStringForStatusCode(int statusCode);

private:
    std::string url_;
    int statusCode_;
    std::string httpVersion_;
    HTTPHeaders headerFields_;
};

using HTTPResponsePtr = std::shared_ptr<const HTTPResponse>;

}  // namespace platform::net
