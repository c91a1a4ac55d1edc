#pragma once
// Provider error codes that mean the provider timed out: "30-33", "30-34", "30-35", "30-38"
// (exact, case-sensitive). Any thread.

#include <string_view>

namespace nqv {

bool isTimeoutError(std::string_view affiliateErrorCode);

}  // namespace nqv
