/*
 * Turns seconds into a clamped 32-bit count, splits it into hours and minutes, fills each
 * localized format and joins the parts with one space.
 */
#include "Categories/NSNumber+ViewModel.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {
namespace {

// NaN gives 0. Values at or beyond the int32 range clamp to its ends before the cast, which would
// otherwise be undefined.
std::int32_t toInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);  // truncates toward zero
}

std::string filled(const char* format, std::int64_t value) {
    return platform::formatText(platform::localizedString(format), {platform::FormatArgument(value)});
}

}  // namespace

std::string runtimeDisplay(double seconds) {
    std::int32_t total = toInt32(seconds);
    std::int32_t hours = total / 3600;
    // Example: 3725 seconds gives 3725 / 3600 = 1 hour and (3725 / 60) % 60 = 62 % 60 = 2 minutes,
    // so "1 hr 2 mins".
    std::int32_t minutes = (total / 60) % 60;
    std::vector<std::string> parts;
    if (hours != 0) {
        const char* format = hours == 1 ? "%01d hr" : (hours < 10 ? "%01d hrs" : "%02d hrs");
        parts.push_back(filled(format, hours));
    }
    if (minutes != 0) parts.push_back(filled(minutes == 1 ? "%01d min" : "%01d mins", minutes));
    std::string display;
    // Only parts that exist are joined, so a single part carries no stray space.
    for (const auto& part : parts) {
        if (!display.empty()) display += ' ';
        display += part;
    }
    return display;
}

}  // namespace nqv
