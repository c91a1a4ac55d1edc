/*
 * Turns the current total offset of ICU's default time zone into text in hours; both public
 * functions share the formatting in timeZoneOffsetText.
 */
#include "Categories/NSTimeZone+Additions.hpp"

#include <memory>

#include <fmt/format.h>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace nqv {

std::string timeZoneOffsetText(int offsetSeconds) {
    // Printing through float with 7 significant digits gives the shortest form: 19800 s gives
    // "5.5" and -18000 s gives "-5". The -0 case becomes "0".
    auto hours = static_cast<float>(offsetSeconds / 3600.0);
    std::string text = fmt::format("{:.7g}", static_cast<double>(hours));
    return text == "-0" ? "0" : text;
}

std::string timeZoneOffset() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    if (!zone) return "0";
    int32_t rawOffset = 0;
    int32_t daylightOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(icu::Calendar::getNow(), false, rawOffset, daylightOffset, status);
    // Without a zone, or on an ICU error, the offset is reported as "0".
    if (U_FAILURE(status)) return "0";
    return timeZoneOffsetText((rawOffset + daylightOffset) / 1000);
}

}  // namespace nqv
