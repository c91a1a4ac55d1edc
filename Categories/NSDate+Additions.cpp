#include "Categories/NSDate+Additions.hpp"

#include <memory>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace nqv {

std::string timeStampForDate(std::chrono::system_clock::time_point date) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"yyyy-MM-dd-hh:mm:ss:00"), icu::Locale::getDefault(), status);
    if (U_FAILURE(status)) return {};
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(milliseconds), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string curentTimeStamp() { return timeStampForDate(std::chrono::system_clock::now()); }

}  // namespace nqv
