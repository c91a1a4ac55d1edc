/*
 * Builds platform errors under the "com.nqv" domains and tests errors for the cancellation code.
 */
#include "Categories/NSError+NQV.hpp"

#include "Platform/Foundation/Precondition.hpp"

namespace nqv {

platform::ErrorPtr nqvErrorCanceled() { return platform::makeError(kNQVErrorDomain, kNQVErrorCodeCanceled); }

platform::ErrorPtr nqvExceptionWithReason(const std::string& reason) {
    return platform::makeError(kNQVErrorDomain, kNQVErrorCodeException,
                               nlohmann::json{{platform::kLocalizedDescriptionKey, reason}});
}

// Only the code is compared, so an error from any domain carrying 2125121000 counts as cancelled.
bool nqv_wasCanceled(const platform::Error& error) { return error.code == kNQVErrorCodeCanceled; }

// A null pointer is not a cancellation.
bool nqv_wasCanceled(const platform::ErrorPtr& error) { return error && nqv_wasCanceled(*error); }

platform::ErrorPtr errorWithType(const std::string& type, std::int64_t code, nlohmann::json userInfo) {
    platform::requireParameter(!type.empty(), "suffix");
    return platform::makeError(NQVDomainPrefix + type, code, std::move(userInfo));
}

}  // namespace nqv
