/*
 * Decodes XML replies. The constructor limits the accepted content types to three.
 * responseObjectForResponse runs the base validation, then reads the body with XMLDictionary and
 * returns the dictionary in a std::any, or an empty one.
 */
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
    using platform::ErrorPtr;
    // Only a content-type refusal stops decoding. A bad status leaves error set, yet the body is
    // still read, so a 404 carrying XML yields both a dictionary and the error.
    if (!validateResponse(response, data, error) &&
        errorOrUnderlyingErrorHasCode(error, kResponseSerializationErrorDomain, kURLErrorCannotDecodeContentData)) {
        return {};
    }
    if (!data) return {};
    ErrorPtr readingError;
    auto dictionary = XMLDictionary::dictionaryWithXMLData(*data, &readingError);
    if (readingError) {
        // The reading error is copied, and any validation error is attached under
        // kUnderlyingErrorKey, so both reach the caller.
        auto refused = std::make_shared<platform::Error>(*readingError);
        if (error) refused->objectInfo[kUnderlyingErrorKey] = error;
        error = std::move(refused);
        return {};
    }
    // A null dictionary is returned as an empty std::any.
    if (dictionary.is_null()) return {};
    return dictionary;
}

}  // namespace nqv
