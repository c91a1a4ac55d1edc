/*
 * A linear scan over a fixed table of four codes; the whole text must equal one code exactly, with
 * no trimming or case folding.
 */
#include "Categories/NSString+AffiliateErrorCode.hpp"

#include <array>

namespace nqv {

bool isTimeoutError(std::string_view affiliateErrorCode) {
    static constexpr std::array<std::string_view, 4> kTimeoutCodes = {"30-33", "30-34", "30-35", "30-38"};
    for (auto code : kTimeoutCodes) {
        if (affiliateErrorCode == code) return true;
    }
    return false;
}

}  // namespace nqv
