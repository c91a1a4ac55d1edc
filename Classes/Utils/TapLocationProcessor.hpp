#pragma once
// Tells where in a carousel slide a tap fell: 1 on the metadata band (the bottom fifth of the
// slide), 0 on the picture. Stateless; main thread by its callers.

#include <cstdint>
#include <optional>

namespace nqv {

class TapLocationProcessor {
public:
    // `tapY` is the tap's y in the slide's own coordinates (origin top-left, y downward);
    // `viewHeight` is the slide frame's height, absent when there is no slide.
    static std::int64_t locationOfTap(double tapY, std::optional<double> viewHeight);
};

}  // namespace nqv
