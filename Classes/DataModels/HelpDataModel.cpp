/*
 * Reads the help document's nested JSON lists into display-named sections.
 */
#include "Classes/DataModels/HelpDataModel.hpp"

namespace nqv {

std::shared_ptr<const HelpDataModel> HelpDataModel::initWithDictionary(const nlohmann::json& dictionary) {
    // Each early return below gives a model with no sections, never null.
    auto model = std::make_shared<HelpDataModel>();
    if (!dictionary.is_object()) return model;
    auto faqs = dictionary.find("faqs");
    if (faqs == dictionary.end()) return model;
    auto groups = helpListMember(*faqs, "sections");
    // Only the first element of "sections" is read.
    if (groups.empty()) return model;
    // Only the first group of sections is read.
    for (const auto& entry : helpListMember(groups.front(), "section")) {
        auto section = HelpSection::initWithDictionary(entry);
        // Sections keep their document order.
        if (section && section->displayName()) model->sections_.push_back(std::move(section));
    }
    return model;
}

}  // namespace nqv
