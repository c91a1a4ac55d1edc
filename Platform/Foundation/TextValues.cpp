/*
 * Reads truth values and integers out of text, and a truth value out of a JSON value. Both text
 * readers skip the same leading white space: space, tab, LF, CR, VT and FF. After that, each
 * accepts one optional sign. `jsonBoolValue` chooses by JSON type and hands strings to
 * `textBoolValue`.
 */
#include "Platform/Foundation/TextValues.hpp"

#include <limits>

namespace platform {
namespace {

bool isWhiteSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\v' ||
           character == '\f';
}

std::size_t skipWhiteSpace(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size() && isWhiteSpace(text[index])) ++index;
    return index;
}

}  // namespace

bool textBoolValue(std::string_view text) {
    std::size_t index = skipWhiteSpace(text);
    // The sign and the leading zeros are skipped, so "-0" and "000" are false, while "+007" is
    // decided by the "7".
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) ++index;
    while (index < text.size() && text[index] == '0') ++index;
    if (index >= text.size()) return false;
    char first = text[index];
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

std::int64_t textIntegerValue(std::string_view text) {
    std::size_t index = skipWhiteSpace(text);
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    // Accumulate as a negative number so that the lowest 64-bit value is reachable.
    std::int64_t value = 0;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    bool overflowed = false;
    for (; index < text.size() && text[index] >= '0' && text[index] <= '9'; ++index) {
        int digit = text[index] - '0';
        // This test runs before the multiply. If `value` is below (lowest + digit) / 10, then
        // value * 10 - digit would fall below the lowest int64.
        if (value < (lowest + digit) / 10) {
            overflowed = true;
            break;
        }
        value = value * 10 - digit;
    }
    // An overflowing value is pinned to the end of the range on the side of its sign.
    if (overflowed) return negative ? lowest : std::numeric_limits<std::int64_t>::max();
    if (negative) return value;
    // "9223372036854775808" accumulates exactly to the lowest value, and negating that would
    // overflow, so it is pinned to the maximum.
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

bool jsonBoolValue(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<std::int64_t>() != 0;
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() != 0;
    if (value.is_number_float()) return value.get<double>() != 0.0;
    // Null, arrays and objects all fall through to false.
    if (value.is_string()) return textBoolValue(value.get_ref<const std::string&>());
    return false;
}

}  // namespace platform
