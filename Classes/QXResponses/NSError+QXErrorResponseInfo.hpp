#pragma once
// The shared error for a reply whose body is exactly one service error record: domain
// "com.nqv", code 2125121001, the record's message as the description and its code under
// "kNQVErrorResponseCode". Any thread.

#include "Categories/NSError+NQV.hpp"
#include "Platform/Foundation/Error.hpp"

namespace nqv {

class QXErrorResponseInfo;

// A field the record lacks is left out of the user info (the description then falls back to
// the error's generic text).
platform::ErrorPtr nqvErrorWithQXErrorResponseInfo(const QXErrorResponseInfo& info);

}  // namespace nqv
