/*
 * Turns a service error record into the shared error, adding only the message and code that the
 * record carries.
 */
#include "Classes/QXResponses/NSError+QXErrorResponseInfo.hpp"

#include "Classes/QXResponses/QXErrorResponses.hpp"

namespace nqv {

platform::ErrorPtr nqvErrorWithQXErrorResponseInfo(const QXErrorResponseInfo& info) {
    // The result is an object from the start, so the user info stays an object even when the
    // record has neither field.
    nlohmann::json userInfo = nlohmann::json::object();
    if (info.message) userInfo[platform::kLocalizedDescriptionKey] = *info.message;
    if (info.code) userInfo[kNQVErrorResponseCode] = *info.code;
    return platform::makeError(kNQVErrorDomain, kNQVErrorCodeErrorResponse, std::move(userInfo));
}

}  // namespace nqv
