#pragma once
// The JSON reply decoder of the HTTP platform. Accepts "application/json", "text/json" and
// "text/javascript" (the list can be widened). After the check, the body is read as text in
// the reply's declared character set (else UTF-8): a single space or nothing gives no body and
// no error; bytes that are not valid text in that set, text that is not a JSON object or list, or
// a document nested deeper than kMaximumNestingDepth give the JSON reading error. JSON null values
// stay in the document as null.

#include <nlohmann/json.hpp>

#include "Platform/Net/HTTPResponseSerializer.hpp"

namespace platform::net {

class JSONResponseSerializer : public HTTPResponseSerializer {
public:
    JSONResponseSerializer();
    static std::shared_ptr<JSONResponseSerializer> serializer();

    // The document (null for none) held in a std::any, or empty.
    std::any responseObjectForResponse(const HTTPResponsePtr& response, const std::optional<std::string>& data,
                                       ErrorPtr& error) const override;
};

// The bytes as UTF-8 text, converted from the named character set (UTF-8 when it is absent or
// unknown); absent when they are not valid text in that set.
std::optional<std::string> textInUTF8(const std::string& bytes, const std::optional<std::string>& characterSet);

}  // namespace platform::net
