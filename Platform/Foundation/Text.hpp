#pragma once
// The one place for case mapping, trimming and replacing in text. ASCII rules are for protocol
// words (schemes, header and attribute names, hex digits): bytes outside A-Z and a-z pass through,
// so UTF-8 text is never damaged. Unicode rules are for what people read and type (ICU's root
// locale, full case mapping of UTF-8 text). Stateless; any thread.

#include <string>
#include <string_view>

namespace platform {

// Space, tab, carriage return and line feed.
inline constexpr std::string_view kASCIIWhiteSpace = " \t\r\n";

namespace ascii {
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
bool equalsIgnoringCase(std::string_view left, std::string_view right);
}  // namespace ascii

namespace unicode {
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// The first letter of each word upper case, the rest lower case ("SERIES" -> "Series").
std::string capitalized(std::string_view text);
}  // namespace unicode

// The text without the leading and trailing characters found in `characters`.
std::string_view trimmed(std::string_view text, std::string_view characters = kASCIIWhiteSpace);

// Every occurrence of `from` replaced by `to`, left to right; replacements are not searched again.
// An empty `from` leaves the text as it is.
std::string replacingOccurrences(std::string_view text, std::string_view from, std::string_view to);

}  // namespace platform
