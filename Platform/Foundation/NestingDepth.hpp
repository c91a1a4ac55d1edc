#pragma once
// How deep a document from outside may nest, and the JSON decoding that keeps to it. Decoding,
// copying, comparing and printing a document recurse once per level (in our code and in the JSON
// library's), so a reply of nothing but brackets would overflow the stack; every reader of outside
// bytes refuses a document deeper than this limit, which is far above any reply of the service.
// Pure functions; any thread.

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

inline constexpr std::size_t kMaximumNestingDepth = 256;

// The JSON document of `text`; a discarded value when it is malformed or nests lists and
// objects deeper than kMaximumNestingDepth.
nlohmann::json decodeJSON(std::string_view text);

// Whether `text` opens more than `limit` lists and objects inside one another (strings skipped).
bool isJSONTextNestedDeeperThan(std::string_view text, std::size_t limit = kMaximumNestingDepth);

// Whether a value holds lists and objects more than `limit` levels deep (a scalar is level 0).
// Walks without recursion.
bool isNestedDeeperThan(const nlohmann::json& value, std::size_t limit = kMaximumNestingDepth);

// A copy of the value with every list or object below `limit` levels replaced by the text "…",
// for printing a value that may be deeper than the limit.
nlohmann::json truncatedToNestingDepth(const nlohmann::json& value, std::size_t limit = kMaximumNestingDepth);

}  // namespace platform
