#pragma once
// What the stand-in accepts from a client: how deep a request body it parses may nest, and how
// request text is written to the log. Pure functions, any thread.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pugi {
class xml_document;
}

namespace nqv::standin {

// Far deeper than any request the application sends, shallow enough for any stack.
inline constexpr std::size_t kMaxBodyNesting = 64;

// Parses an XML request body; false when it is not XML or nests deeper than kMaxBodyNesting.
bool parseXMLBody(const std::string& body, pugi::xml_document& document);

// Parses a JSON request body; a discarded value when it is not JSON or nests deeper than
// kMaxBodyNesting.
nlohmann::json parseJSONBody(const std::string& body);

// The deepest nesting of arrays and objects in JSON text (strings skipped), counted without
// recursion; stops counting once past `limit`.
std::size_t jsonNesting(std::string_view text, std::size_t limit);

// Text from a request as it may appear in the log: control characters, backslashes and bytes
// outside ASCII written as "\xNN", so that a path cannot forge or colour log lines.
std::string escapedForLog(std::string_view text);

}  // namespace nqv::standin
