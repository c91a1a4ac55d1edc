#pragma once
// The XML-to-dictionary reader and writer, with the key conventions the service's XML speaks:
// "__name" (the root element's name), "__text" (an element's text; a list when child elements
// break it), "__attributes" and "__comments" (honoured by the writer only), "_" + name for an
// attribute, any other key for child elements (a list for repeated ones).
//
// The reader uses pugixml: no DTD is read and no entity is expanded beyond the five of XML,
// so an XML reply cannot make the reader open files or reach the network. Stateless; any thread.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Error.hpp"

namespace platform::net {

// The reading error of an XML document the reader refuses (nested deeper than
// kMaximumNestingDepth).
inline constexpr const char* kXMLReadingErrorDomain = "platform.net.XMLReading";
inline constexpr std::int64_t kXMLReadingErrorCode = 1;

class XMLDictionary {
public:
    // The dictionary of an XML document; for a document that is not well-formed, what was read
    // before the fault. Null when nothing was read, and null with the reading error in `error`
    // (when given) for a document whose elements nest deeper than kMaximumNestingDepth.
    static nlohmann::json dictionaryWithXMLData(std::string_view bytes, ErrorPtr* error = nullptr);
    static nlohmann::json dictionaryWithXMLFile(const std::filesystem::path& file);

    // XML text of a dictionary: no declaration, no indentation, siblings joined by a line feed.
    static std::string XMLStringFromDictionary(const nlohmann::json& dictionary);

    // "&", "<", ">", the double quote and the apostrophe as entity references.
    static std::string XMLEncodedString(std::string_view text);
};

}  // namespace platform::net
