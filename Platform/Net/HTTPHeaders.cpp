/*
 * Keeps header fields as a vector of name-value pairs in order and finds them by a linear scan
 * that ignores the case of names. value returns the first match and values returns every match.
 */
#include "Platform/Net/HTTPHeaders.hpp"

#include <algorithm>

namespace platform::net {

// Goes through set, so repeated names collapse: {A:1, a:2} leaves one field a:2.
HTTPHeaders::HTTPHeaders(std::initializer_list<Field> fields) {
    for (const auto& field : fields) set(field.first, field.second);
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    for (const auto& field : fields_) {
        if (equalsIgnoringCase(field.first, name)) return field.second;
    }
    return std::nullopt;
}

std::vector<std::string> HTTPHeaders::values(std::string_view name) const {
    std::vector<std::string> result;
    for (const auto& field : fields_) {
        if (equalsIgnoringCase(field.first, name)) result.push_back(field.second);
    }
    return result;
}

void HTTPHeaders::set(std::string_view name, std::string value) {
    auto first = std::find_if(fields_.begin(), fields_.end(),
                              [&](const Field& field) { return equalsIgnoringCase(field.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    // The first match takes the new spelling and value but keeps its place, and later matches are
    // removed. Example: A:1, B:2, a:3 after set("a", "9") becomes a:9, B:2.
    first->first = std::string(name);
    first->second = std::move(value);
    auto rest = std::remove_if(std::next(first), fields_.end(),
                               [&](const Field& field) { return equalsIgnoringCase(field.first, name); });
    fields_.erase(rest, fields_.end());
}

void HTTPHeaders::add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void HTTPHeaders::remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& field) { return equalsIgnoringCase(field.first, name); });
}

}  // namespace platform::net
