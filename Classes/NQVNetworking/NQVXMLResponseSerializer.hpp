#pragma once
// The XML reply decoder: accepts "application/xml", "text/xml" and "text/html" and gives the
// dictionary read from the body (see platform::net::XMLDictionary), or none. A body that is not
// well-formed XML gives what was read before the fault and no error; one nested deeper than
// the reader's limit gives no dictionary and the XML reading error. After a failed check the
// body is still read, unless the failure was the content type.

#include <memory>

#include "Platform/Net/HTTPResponseSerializer.hpp"

namespace nqv {

class NQVXMLResponseSerializer : public platform::net::HTTPResponseSerializer {
public:
    NQVXMLResponseSerializer();
    static std::shared_ptr<NQVXMLResponseSerializer> serializer();

    // The dictionary (an nlohmann::json object) in a std::any, or empty.
    std::any responseObjectForResponse(const platform::net::HTTPResponsePtr& response,
                                       const std::optional<std::string>& data,
                                       platform::ErrorPtr& error) const override;
};

}  // namespace nqv
