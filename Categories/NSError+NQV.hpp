#pragma once
// The errors that more than one area makes or recognises: cancellation, one service error
// record, an internal failure, and area errors under the "com.nqv." prefix.

#include <cstdint>
#include <string>

#include "Platform/Foundation/Error.hpp"

namespace nqv {

inline constexpr const char* kNQVErrorDomain = "com.nqv";
inline constexpr const char* NQVDomainPrefix = "com.nqv.";
// A provider settled by `reject` without an error; code 0, no user info.
inline constexpr const char* kNQVPromiseNullRejectionErrorDomain = "com.nqv.promise.null-rejection";
// A service error reply with no error record or with several; code 0, the records under "errorInfo".
inline constexpr const char* kNQVErrorResponseErrorDomain = "com.nqv.errorResponse";
inline constexpr const char* kNQVErrorResponseCode = "kNQVErrorResponseCode";
inline constexpr std::int64_t kNQVErrorCodeCanceled = 2125121000;
inline constexpr std::int64_t kNQVErrorCodeErrorResponse = 2125121001;
inline constexpr std::int64_t kNQVErrorCodeException = 2125121002;

// "com.nqv" / 2125121000, no user info.
platform::ErrorPtr nqvErrorCanceled();
// "com.nqv" / 2125121002 with the reason as the description.
platform::ErrorPtr nqvExceptionWithReason(const std::string& reason);
// True for any error whose code is the cancellation code, whatever its domain.
bool nqv_wasCanceled(const platform::Error& error);
bool nqv_wasCanceled(const platform::ErrorPtr& error);
// Domain "com.nqv." + type; an empty type fails the precondition "suffix".
platform::ErrorPtr errorWithType(const std::string& type, std::int64_t code, nlohmann::json userInfo = nullptr);

}  // namespace nqv
