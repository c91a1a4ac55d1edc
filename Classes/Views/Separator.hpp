#pragma once
// A hairline: a light grey view whose intrinsic height is its line thickness and which takes its
// width from its constraints. The thickness is set before the separator is laid out (setting it
// does not invalidate the intrinsic size). Main thread only.

#include <memory>

#include "Platform/UIKit/View.hpp"

namespace nqv {

class Separator : public platform::ui::View {
public:
    static constexpr double defaultLineThickness = 0.5;

    Separator();

    std::string className() const override { return "Separator"; }

    // A separator for auto layout that is `pixels` device pixels thick on the main screen.
    static std::shared_ptr<Separator> seperatorWithPixelThickness(double pixels);

    double lineThickness() const { return lineThickness_; }
    void setLineThickness(double thickness) { lineThickness_ = thickness; }

    platform::ui::Size intrinsicContentSize() const override;

private:
    double lineThickness_ = defaultLineThickness;
};

}  // namespace nqv
