#include "Classes/Utils/TapLocationProcessor.hpp"

namespace nqv {

std::int64_t TapLocationProcessor::locationOfTap(double tapY, std::optional<double> viewHeight) {
    // A tap exactly on the 0.8 line counts as the picture.
    return tapY > 0.8 * viewHeight.value_or(0) ? 1 : 0;
}

}  // namespace nqv
