#pragma once
// One section of the help document: its display name ("@display-name") and its entries in
// document order. Entries without a question are left out, as no row could show them.
// Immutable once built; any thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/HelpItem.hpp"

namespace nqv {

class HelpSection {
public:
    // A section object; none when it is not an object.
    static std::shared_ptr<const HelpSection> initWithDictionary(const nlohmann::json& dictionary);

    const std::optional<std::string>& displayName() const { return displayName_; }
    const std::vector<HelpItemPtr>& helpItems() const { return helpItems_; }

private:
    std::optional<std::string> displayName_;
    std::vector<HelpItemPtr> helpItems_;
};

using HelpSectionPtr = std::shared_ptr<const HelpSection>;

}  // namespace nqv
