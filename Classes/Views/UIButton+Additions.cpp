#include "Classes/Views/UIButton+Additions.hpp"

#include "Classes/Views/NQVFonts.hpp"

namespace nqv {

std::shared_ptr<platform::ui::Button> createFormButton() {
    auto button = platform::ui::makeAutoLayoutView<platform::ui::Button>();
    button->titleLabel().setFont(platform::ui::Font::named(kNQVFontName_Medium, 18));
    button->layer().setMasksToBounds(true);
    button->layer().setBorderWidth(1);
    // Form screens are white; the button's default white title would not show.
    button->setTitleColor(platform::ui::Color::black());
    return button;
}

}  // namespace nqv
