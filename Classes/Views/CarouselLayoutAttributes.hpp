#pragma once
// The layout attributes of a carousel slide: besides the frame, how opaque the slide's image and
// its texts are (neither clamped to 0..1; a value at or below 0 is invisible). Two such
// attributes are equal when their alphas are, whatever their frames. Plain object; main thread
// only like the layouts.

#include <cstddef>
#include <memory>

#include "Platform/UIKit/LayoutAttributes.hpp"

namespace nqv {

class CarouselLayoutAttributes : public platform::ui::LayoutAttributes {
public:
    double imageAlpha() const { return imageAlpha_; }
    void setImageAlpha(double alpha) { imageAlpha_ = alpha; }
    double textAlpha() const { return textAlpha_; }
    void setTextAlpha(double alpha) { textAlpha_ = alpha; }

    std::shared_ptr<platform::ui::LayoutAttributes> copy() const override;
    // The same object, or carousel attributes with exactly the same two alphas.
    bool isEqual(const platform::ui::LayoutAttributes& other) const override;
    // trunc(imageAlpha × 255) × 256 + trunc(textAlpha × 255), modulo 2^64.
    std::size_t hash() const override;

private:
    double imageAlpha_ = 0;
    double textAlpha_ = 0;
};

}  // namespace nqv
