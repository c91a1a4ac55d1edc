/*
 * Formats a moment with an ICU pattern in the default locale. If the formatter cannot be built,
 * the empty string is returned instead of a partial stamp.
 */
#include "Categories/NSDate+Additions.hpp"

#include <cmath>
#include <memory>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace nqv {

std::string timeStampForDate(platform::Date date) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"yyyy-MM-dd-hh:mm:ss:00"), icu::Locale::getDefault(), status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text;
    // ICU counts milliseconds since 1970 in a double.
    formatter.format(static_cast<UDate>(std::floor(platform::timeIntervalSince1970(date) * 1000)), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string curentTimeStamp() { return timeStampForDate(platform::currentDate()); }

}  // namespace nqv
