#include "Tools/StandIn/RequestLimits.hpp"

#include <pugixml.hpp>

namespace nqv::standin {
namespace {

// Depth of the element tree, walked without recursion (pugixml parses without recursion too).
class DepthWalker : public pugi::xml_tree_walker {
public:
    std::size_t deepest = 0;
    // depth() is 0 for the document's top-level elements, hence the +1. Returning false stops the
    // walk, which makes traverse() return false.
    bool for_each(pugi::xml_node&) override {
        deepest = std::max(deepest, static_cast<std::size_t>(depth()) + 1);
        return deepest <= kMaxBodyNesting;
    }
};

}  // namespace

bool parseXMLBody(const std::string& body, pugi::xml_document& document) {
    if (!document.load_buffer(body.data(), body.size())) return false;
    DepthWalker walker;
    if (!document.traverse(walker)) {
        // A rejected document is emptied, so a caller that ignores the false result still sees no
        // content.
        document.reset();
        return false;
    }
    return true;
}

nlohmann::json parseJSONBody(const std::string& body) {
    // The scan runs first, so text nested too deeply never reaches the JSON parser.
    if (jsonNesting(body, kMaxBodyNesting) > kMaxBodyNesting) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(body, nullptr, false);
}

std::size_t jsonNesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        // Brackets inside strings are skipped: {"a":"[[["} counts as depth 1. An escaped quote
        // such as \" does not end the string.
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string escapedForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // A newline comes out as \x0a. The backslash itself is escaped too, so an escape found in
        // the log always comes from this function.
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace nqv::standin
