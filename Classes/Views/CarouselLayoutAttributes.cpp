/*
 * Gives carousel attributes the copy, equality and hash that the layout system asks of them.
 * isEqual and hash both look only at the two alphas, so equal attributes hash alike.
 */
#include "Classes/Views/CarouselLayoutAttributes.hpp"

#include <cmath>
#include <cstdint>

namespace nqv {

std::shared_ptr<platform::ui::LayoutAttributes> CarouselLayoutAttributes::copy() const {
    // Copy-constructs, so both alphas travel with the base fields.
    return std::make_shared<CarouselLayoutAttributes>(*this);
}

bool CarouselLayoutAttributes::isEqual(const platform::ui::LayoutAttributes& other) const {
    if (&other == this) return true;
    const auto* carousel = dynamic_cast<const CarouselLayoutAttributes*>(&other);
    return carousel && carousel->imageAlpha_ == imageAlpha_ && carousel->textAlpha_ == textAlpha_;
}

std::size_t CarouselLayoutAttributes::hash() const {
    // Unsigned arithmetic wraps, as the sum modulo 2^64 wants; negative alphas wrap too.
    auto image = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::trunc(imageAlpha_ * 255)));
    auto text = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::trunc(textAlpha_ * 255)));
    // Example: alphas of 0.5 and 0.25 give 127 × 256 + 63 = 32575.
    return static_cast<std::size_t>(image * 256u + text);
}

}  // namespace nqv
