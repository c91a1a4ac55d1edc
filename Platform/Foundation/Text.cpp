/*
 * Case mapping, trimming and replacement over UTF-8 byte strings. The ASCII functions work byte by
 * byte and change only A-Z and a-z. The Unicode functions convert to an ICU UnicodeString, map it
 * with the root locale and convert back to UTF-8. `trimmed` returns a view into the caller's text,
 * so the result lives only as long as that text.
 */
#include "Platform/Foundation/Text.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace platform {
namespace {

// Only bytes in A-Z or a-z change. Every other byte passes through unchanged, including each byte
// of a multi-byte UTF-8 sequence.
char lowerASCII(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperASCII(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Converts UTF-8 to ICU's UTF-16 form; ICU takes the length as int32_t.
icu::UnicodeString unicodeText(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

namespace ascii {

std::string lowercased(std::string_view text) {
    std::string result(text);
    for (auto& c : result) c = lowerASCII(c);
    return result;
}

std::string uppercased(std::string_view text) {
    std::string result(text);
    for (auto& c : result) c = upperASCII(c);
    return result;
}

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    // The size check comes first, so std::equal never reads past the end of `right`.
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char x, char y) {
               return lowerASCII(x) == lowerASCII(y);
           });
}

}  // namespace ascii

namespace unicode {

std::string lowercased(std::string_view text) {
    std::string result;
    // Full case mapping can change the length of the text, so the result is rebuilt rather than
    // mapped in place.
    unicodeText(text).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

std::string uppercased(std::string_view text) {
    std::string result;
    unicodeText(text).toUpper(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

std::string capitalized(std::string_view text) {
    std::string result;
    // Word boundaries by ICU's default word break rules.
    unicodeText(text).toTitle(nullptr, icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

}  // namespace unicode

std::string_view trimmed(std::string_view text, std::string_view characters) {
    auto begin = text.find_first_not_of(characters);
    // When every character is in the set, or the text is empty, the result is an empty view.
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(characters);
    // For example, "  ab " gives begin 2 and end 3, so substr(2, 2) is "ab".
    return text.substr(begin, end - begin + 1);
}

std::string replacingOccurrences(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position and never move the search forward.
    if (from.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    // The search runs over the input, never over `result`, so inserted text is never matched
    // again. For example, "aaa" with "aa" replaced by "b" matches at 0, then searches from 2,
    // finds nothing, and gives "ba".
    for (auto position = text.find(from); position != std::string_view::npos; position = text.find(from, start)) {
        result.append(text.substr(start, position - start));
        result.append(to);
        start = position + from.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace platform
