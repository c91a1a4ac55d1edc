#include "Classes/QXResponses/Date.hpp"

#include <cmath>

#include <fmt/format.h>

namespace nqv {

std::optional<std::chrono::system_clock::time_point> clockTimeOfDate(Date date) {
    using Clock = std::chrono::system_clock;
    double seconds = timeIntervalSince1970(date);
    if (std::isnan(seconds)) return std::nullopt;
    // Compared in whole seconds, a second inside the range: converting first is the overflow
    // this avoids, and a double near the edge rounds.
    using std::chrono::duration_cast;
    const auto latest = static_cast<double>(duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch()).count() - 1);
    const auto earliest = static_cast<double>(duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch()).count() + 1);
    if (seconds >= latest) return Clock::time_point::max();
    if (seconds <= earliest) return Clock::time_point::min();
    return std::chrono::time_point_cast<Clock::duration>(date);
}

std::string dateDescription(Date date) {
    using namespace std::chrono;
    double interval = std::floor(timeIntervalSince1970(date));
    // Beyond the calendar's years the instant is shown as its number of seconds.
    if (!(interval > -1e14 && interval < 1e14)) return fmt::format("{} seconds since 1970", interval);
    auto seconds = static_cast<std::int64_t>(interval);
    sys_seconds instant{std::chrono::seconds(seconds)};
    auto day = floor<days>(instant);
    year_month_day calendar{day};
    hh_mm_ss time{instant - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} +0000", static_cast<int>(calendar.year()),
                       static_cast<unsigned>(calendar.month()), static_cast<unsigned>(calendar.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

}  // namespace nqv
