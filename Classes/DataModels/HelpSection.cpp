/*
 * Builds a help section from a JSON object: its display name and its "faq" entries, each read
 * through HelpItem and kept in document order only when it parsed and has a question.
 */
#include "Classes/DataModels/HelpSection.hpp"

namespace nqv {

std::shared_ptr<const HelpSection> HelpSection::initWithDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) return nullptr;
    auto section = std::make_shared<HelpSection>();
    section->displayName_ = helpStringMember(dictionary, "@display-name");
    for (const auto& entry : helpListMember(dictionary, "faq")) {
        auto item = HelpItem::initWithDictionary(entry);
        if (item && item->question()) section->helpItems_.push_back(std::move(item));
    }
    return section;
}

}  // namespace nqv
