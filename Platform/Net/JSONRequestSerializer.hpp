#pragma once
// The JSON request encoder of the HTTP platform: for methods other than GET, HEAD and DELETE the
// parameter map becomes the body as compact JSON in UTF-8 ("Content-Type" "application/json"
// unless the request has one). A map that cannot be written (text that is not UTF-8) gives an
// error. Otherwise as the form encoder.

#include "Platform/Net/HTTPRequestSerializer.hpp"

namespace platform::net {

class JSONRequestSerializer : public HTTPRequestSerializer {
public:
    static std::shared_ptr<JSONRequestSerializer> serializer();

    std::optional<URLRequest> requestBySerializingRequest(const URLRequest& request, const nlohmann::json& parameters,
                                                          ErrorPtr& error) const override;
};

}  // namespace platform::net
