/*
 * A light grey hairline whose thickness in points can be derived from a count of device pixels.
 */
#include "Classes/Views/Separator.hpp"

#include "Platform/UIKit/Device.hpp"

namespace nqv {

Separator::Separator() { setBackgroundColor(platform::ui::Color::lightGray()); }

std::shared_ptr<Separator> Separator::seperatorWithPixelThickness(double pixels) {
    auto separator = platform::ui::makeAutoLayoutView<Separator>();
    double scale = platform::ui::Screen::main().scale();
    // Points are pixels over scale: 1 pixel on a scale-2 screen gives 0.5 points, and a scale of 0
    // or less counts as 1.
    separator->setLineThickness(pixels / (scale > 0 ? scale : 1));
    return separator;
}

platform::ui::Size Separator::intrinsicContentSize() const { return {platform::ui::kNoIntrinsicMetric, lineThickness_}; }

}  // namespace nqv
