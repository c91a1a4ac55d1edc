#pragma once
// How the platform reads a truth value or a number out of text, and a truth value out of any
// property-list value. Stateless; any thread.

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// True when, after leading white space and an optional sign followed by zeros, the text begins
// with Y or T (either case) or a digit 1 to 9: "true", "YES", "1", "+007" are true; "false", "NO",
// "0", "" are false.
bool textBoolValue(std::string_view text);

// The leading decimal integer after white space and an optional sign; 0 when there is none.
// Values beyond 64 bits are pinned to the nearest end.
std::int64_t textIntegerValue(std::string_view text);

// A boolean as itself, a number as non-zero, a text by `textBoolValue`; false for anything else.
bool jsonBoolValue(const nlohmann::json& value);

}  // namespace platform
