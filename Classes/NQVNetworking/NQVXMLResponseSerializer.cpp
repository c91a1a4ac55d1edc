#include "Classes/NQVNetworking/NQVXMLResponseSerializer.hpp"

#include "Platform/Net/URLError.hpp"
#include "Platform/Net/XMLDictionary.hpp"

namespace nqv {

NQVXMLResponseSerializer::NQVXMLResponseSerializer() {
    setAcceptableContentTypes(std::set<std::string>{"application/xml", "text/xml", "text/html"});
}

std::shared_ptr<NQVXMLResponseSerializer> NQVXMLResponseSerializer::serializer() {
    return std::make_shared<NQVXMLResponseSerializer>();
}

std::any NQVXMLResponseSerializer::responseObjectForResponse(const platform::net::HTTPResponsePtr& response,
                                                             const std::optional<std::string>& data,
                                                             platform::ErrorPtr& error) const {
    using namespace platform::net;
    if (!validateResponse(response, data, error) &&
        errorOrUnderlyingErrorHasCode(error, kResponseSerializationErrorDomain, kURLErrorCannotDecodeContentData)) {
        return {};
    }
    if (!data) return {};
    auto dictionary = XMLDictionary::dictionaryWithXMLData(*data);
    if (dictionary.is_null()) return {};
    return dictionary;
}

}  // namespace nqv
