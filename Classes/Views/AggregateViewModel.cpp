#include "Classes/Views/AggregateViewModel.hpp"

#include "Platform/Foundation/Precondition.hpp"

namespace nqv {

platform::ui::AttributedString AggregateViewModel::attributedStringForTitleWithFont(
    const std::optional<platform::ui::Font>& font) const {
    NQV_REQUIRE_PARAMETER(font);
    platform::ui::TextAttributes attributes;
    attributes.font = *font;
    return platform::ui::AttributedString(title_.value_or(""), attributes);
}

}  // namespace nqv
