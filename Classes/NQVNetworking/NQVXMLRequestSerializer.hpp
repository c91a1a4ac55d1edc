#pragma once
// The XML request encoder: for methods other than GET, HEAD and DELETE the parameter map
// becomes the body as XML text in UTF-8 ("Content-Type" "text/xml" unless the request has
// one); for those three the parameters go into the query string as form text. Never fails.

#include <memory>

#include "Platform/Net/HTTPRequestSerializer.hpp"

namespace nqv {

class NQVXMLRequestSerializer : public platform::net::HTTPRequestSerializer {
public:
    static std::shared_ptr<NQVXMLRequestSerializer> serializer();

    std::optional<platform::net::URLRequest> requestBySerializingRequest(const platform::net::URLRequest& request,
                                                                         const nlohmann::json& parameters,
                                                                         platform::ErrorPtr& error) const override;
};

}  // namespace nqv
