#pragma once
// The help document (frequently asked questions) the service delivers at the URL of the help
// menu entry: its sections in document order, read from "faqs", the first element of its
// "sections" and that element's "section" list. Missing members read as empty; sections without
// a display name are left out, as their screens would have neither title nor page name.
// Immutable once built; any thread.

#include <memory>
#include <vector>

#include "Classes/DataModels/HelpSection.hpp"

namespace nqv {

class HelpDataModel {
public:
    // The document's top-level value; a value that is no object gives a document without sections.
    static std::shared_ptr<const HelpDataModel> initWithDictionary(const nlohmann::json& dictionary);

    const std::vector<HelpSectionPtr>& sections() const { return sections_; }

private:
    std::vector<HelpSectionPtr> sections_;
};

using HelpDataModelPtr = std::shared_ptr<const HelpDataModel>;

}  // namespace nqv
