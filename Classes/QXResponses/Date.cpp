#include "Classes/QXResponses/Date.hpp"

#include <cmath>

#include <fmt/format.h>

namespace nqv {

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
