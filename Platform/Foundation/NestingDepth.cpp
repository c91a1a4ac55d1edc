/*
 * Guards JSON handling against deep nesting in three ways: a bracket count over the raw text
 * before parsing, a walk with an explicit stack over a parsed value, and a depth-limited copy for
 * printing. decodeJSON runs the text count with the default limit before calling the parser in its
 * non-throwing mode.
 */
#include "Platform/Foundation/NestingDepth.hpp"

#include <utility>
#include <vector>

namespace platform {

bool isJSONTextNestedDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

nlohmann::json decodeJSON(std::string_view text) {
    // The library's parser does not recurse, but the value it builds is copied and printed by
    // functions that do: the depth is checked before anything is built.
    if (isJSONTextNestedDeeperThan(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

bool isNestedDeeperThan(const nlohmann::json& value, std::size_t limit) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) continue;
        // With limit 1, [[1]]: the outer list at depth 0 passes (1 > 1 is false), and the inner
        // list at depth 1 gives 2 > 1, so true.
        if (depth + 1 > limit) return true;
        for (const auto& child : *current) {
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

nlohmann::json truncatedToNestingDepth(const nlohmann::json& value, std::size_t limit) {
    if (!value.is_structured()) return value;
    // At the limit a list or object becomes the text; scalars are kept at any depth.
    if (limit == 0) return "…";
    // Recurses at most `limit` times.
    nlohmann::json copy = value.is_array() ? nlohmann::json::array() : nlohmann::json::object();
    if (value.is_array()) {
        for (const auto& element : value) copy.push_back(truncatedToNestingDepth(element, limit - 1));
    } else {
        for (const auto& [key, element] : value.items()) copy[key] = truncatedToNestingDepth(element, limit - 1);
    }
    return copy;
}

}  // namespace platform
