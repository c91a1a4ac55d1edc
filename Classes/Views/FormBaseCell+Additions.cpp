/*
 * Installs one label appearance on the form's base cell class, giving form cell labels the
 * application's light face at a fixed point size.
 */
#include "Classes/Views/FormBaseCell+Additions.hpp"

#include "Classes/Views/NQVFonts.hpp"
#include "Platform/UIKit/Form/FormBaseCell.hpp"
#include "Platform/UIKit/Label.hpp"

namespace nqv {

namespace {
constexpr double kFormCellTextSize = 18;
}

void installFormCellTextStyle() {
    platform::ui::FormBaseCell::setLabelAppearance(
        [](platform::ui::Label& label) { label.setFont(platform::ui::Font::named(kNQVFontName_Light, kFormCellTextSize)); });
}

}  // namespace nqv
