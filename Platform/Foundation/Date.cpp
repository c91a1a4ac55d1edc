/*
 * Converts the double-based Date to the system clock, to whole seconds, to a UTC text, and to and
 * from its one-key JSON form. Each conversion checks the seconds against the clock's range first,
 * so an out-of-range or NaN value is clamped, rejected or shown as a plain count instead of
 * overflowing the integer clock.
 */
#include "Platform/Foundation/Date.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform {
namespace {

using Clock = std::chrono::system_clock;

// The clock's range in whole seconds, a second inside it: converting first is the overflow this
// avoids, and a double near the edge rounds.
double latestClockSeconds() {
    using std::chrono::duration_cast;
    return static_cast<double>(duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch()).count() - 1);
}

double earliestClockSeconds() {
    using std::chrono::duration_cast;
    return static_cast<double>(duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch()).count() + 1);
}

}  // namespace

std::optional<Clock::time_point> clockTimeOfDate(Date date) {
    double seconds = timeIntervalSince1970(date);
    if (std::isnan(seconds)) return std::nullopt;
    // Only values strictly inside the range reach the cast; values at or beyond it saturate to the
    // clock's ends.
    if (seconds >= latestClockSeconds()) return Clock::time_point::max();
    if (seconds <= earliestClockSeconds()) return Clock::time_point::min();
    return std::chrono::time_point_cast<Clock::duration>(date);
}

long long wholeSecondsOfDate(Date date) {
    double seconds = timeIntervalSince1970(date);
    if (std::isnan(seconds)) return 0;
    // Clamping before the floor keeps the cast to long long in range; for example 1.9 gives 1 and
    // -0.5 gives -1.
    return static_cast<long long>(std::floor(std::clamp(seconds, earliestClockSeconds(), latestClockSeconds())));
}

std::string dateDescription(Date date) {
    using namespace std::chrono;
    // NaN survives floor and fails both range comparisons, so it is printed as a count.
    double interval = std::floor(timeIntervalSince1970(date));
    // Beyond the calendar's years the instant is shown as its number of seconds.
    if (!(interval > -1e14 && interval < 1e14)) return fmt::format("{} seconds since 1970", interval);
    auto seconds = static_cast<std::int64_t>(interval);
    sys_seconds instant{std::chrono::seconds(seconds)};
    // floor rounds an instant before 1970 down to its day, so the time of day stays within 0 to 24
    // hours: -1 second shows as 1969-12-31 23:59:59.
    auto day = floor<days>(instant);
    year_month_day calendar{day};
    hh_mm_ss time{instant - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} +0000", static_cast<int>(calendar.year()),
                       static_cast<unsigned>(calendar.month()), static_cast<unsigned>(calendar.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

nlohmann::json dateJSON(Date date) { return nlohmann::json{{kDateJSONKey, timeIntervalSince1970(date)}}; }

std::optional<Date> dateFromJSON(const nlohmann::json& value) {
    // Exactly one member is allowed, so an object with other keys beside the date key is not a
    // date.
    if (!value.is_object() || value.size() != 1) return std::nullopt;
    auto found = value.find(kDateJSONKey);
    if (found == value.end() || !found->is_number()) return std::nullopt;
    double seconds = found->get<double>();
    if (!std::isfinite(seconds) || seconds >= latestClockSeconds() || seconds <= earliestClockSeconds()) {
        return std::nullopt;
    }
    return dateWithTimeIntervalSince1970(seconds);
}

}  // namespace platform
