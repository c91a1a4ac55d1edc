/*
 * Reads help-document entries out of parsed JSON: two helpers pull a string member or a list
 * member from an object, giving nothing when the object, the member or its kind does not fit, and
 * HelpItem::initWithDictionary fills an entry's four optional texts through the string helper.
 */
#include "Classes/DataModels/HelpItem.hpp"

namespace nqv {

std::optional<std::string> helpStringMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(name);
    // A member of another kind, such as a number or null, counts as absent rather than being
    // converted to text.
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::vector<nlohmann::json> helpListMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return {};
    auto found = object.find(name);
    if (found == object.end()) return {};
    if (found->is_array()) return found->get<std::vector<nlohmann::json>>();
    if (found->is_object()) return {*found};
    return {};
}

std::shared_ptr<const HelpItem> HelpItem::initWithDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) return nullptr;
    auto item = std::make_shared<HelpItem>();
    item->identifier_ = helpStringMember(dictionary, "@id");
    item->question_ = helpStringMember(dictionary, "question");
    item->answer_ = helpStringMember(dictionary, "answer");
    item->related_ = helpStringMember(dictionary, "related");
    return item;
}

}  // namespace nqv
