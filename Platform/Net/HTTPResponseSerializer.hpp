#pragma once
// The raw reply decoder of the HTTP platform, and the base of the other reply decoders: it
// checks a reply (status 200 to 299; the content type against the accepted ones, when the
// decoder has a list) and gives the body bytes as they came. A failed check is an error of the
// reply-validation domain: −1016 for a non-empty body of an unaccepted content type, −1011 for
// a status outside 200 to 299 (with the −1016 error beneath it when both fail); each carries
// the failing URL, the response and the body. One decoder per request; not shared.

#include <any>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/Foundation/Error.hpp"
#include "Platform/Net/HTTPResponse.hpp"

namespace platform::net {

class HTTPResponseSerializer {
public:
    virtual ~HTTPResponseSerializer() = default;

    static std::shared_ptr<HTTPResponseSerializer> serializer();

    // Absent: any content type passes.
    const std::optional<std::set<std::string>>& acceptableContentTypes() const { return acceptableContentTypes_; }
    void setAcceptableContentTypes(std::optional<std::set<std::string>> types) { acceptableContentTypes_ = std::move(types); }

    // False when the reply fails the check; `error` is then set, except for an empty body of
    // an unaccepted content type, which fails without an error.
    bool validateResponse(const HTTPResponsePtr& response, const std::optional<std::string>& data,
                          ErrorPtr& error) const;

    // The decoded body (empty for none). The raw decoder gives the bytes as a std::string.
    virtual std::any responseObjectForResponse(const HTTPResponsePtr& response, const std::optional<std::string>& data,
                                               ErrorPtr& error) const;

private:
    std::optional<std::set<std::string>> acceptableContentTypes_;
};

using HTTPResponseSerializerPtr = std::shared_ptr<HTTPResponseSerializer>;

}  // namespace platform::net
