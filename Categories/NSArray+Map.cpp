/*
 * JSON forms of the list helpers. Flattening walks nested arrays recursively. Grouping copies the
 * array into a vector, reuses the template grouping with a single-key lookup, and turns each
 * section back into a JSON array.
 */
#include "Categories/NSArray+Map.hpp"

namespace nqv {
namespace {

// Example: [1,[2,[3]],{"a":[4]}] gives [1,2,3,{"a":[4]}], since objects are appended whole.
void appendFlattened(const nlohmann::json& element, nlohmann::json& result) {
    if (element.is_array()) {
        for (const auto& inner : element) appendFlattened(inner, result);
    } else {
        result.push_back(element);
    }
}

}  // namespace

nlohmann::json flatten(const nlohmann::json& list) {
    auto result = nlohmann::json::array();
    if (!list.is_array()) return result;
    for (const auto& element : list) appendFlattened(element, result);
    return result;
}

std::vector<nlohmann::json> sectionsGroupedByKeyPath(
    const nlohmann::json& list, const std::string& keyPath,
    const std::function<int(const nlohmann::json&, const nlohmann::json&)>& compare) {
    std::vector<nlohmann::json> elements;
    if (list.is_array()) elements.assign(list.begin(), list.end());
    auto sections = sectionsGroupedByKeyPath(
        elements,
        [&](const nlohmann::json& element) -> std::optional<nlohmann::json> {
            if (!element.is_object()) return std::nullopt;
            auto found = element.find(keyPath);
            // A null value under the key counts as absent, so that element lands in no section.
            if (found == element.end() || found->is_null()) return std::nullopt;
            return *found;
        },
        compare);
    std::vector<nlohmann::json> result;
    result.reserve(sections.size());
    // Each section vector becomes one JSON array, keeping the elements' order.
    for (auto& section : sections) result.emplace_back(nlohmann::json(std::move(section)));
    return result;
}

}  // namespace nqv
