// The one date: instants beyond the system clock's range (an expiration time in milliseconds, or a
// huge number) are clamped to its ends, never wrapped around; its one JSON form round-trips and
// refuses anything else.

#include <limits>

#include <gtest/gtest.h>

#include "Platform/Foundation/Date.hpp"

namespace platform {
namespace {

using Clock = std::chrono::system_clock;

TEST(DateTests, InstantsBeyondTheClockAreClamped) {
    const std::pair<double, std::optional<Clock::time_point>> cases[] = {
        {1430481600, Clock::from_time_t(1430481600)},
        {1430481600.5, Clock::from_time_t(1430481600) + std::chrono::milliseconds(500)},
        {1893456000000.0, Clock::time_point::max()},  // milliseconds where seconds are due
        {253402300799, Clock::time_point::max()},     // 9999-12-31, past the clock's 2262
        {1e300, Clock::time_point::max()},
        {-1e300, Clock::time_point::min()},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& [seconds, expected] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(clockTimeOfDate(dateWithTimeIntervalSince1970(seconds)), expected);
    }
    EXPECT_EQ(wholeSecondsOfDate(dateWithTimeIntervalSince1970(1430481600.75)), 1430481600);
    EXPECT_EQ(wholeSecondsOfDate(dateWithTimeIntervalSince1970(-0.5)), -1);
    EXPECT_GT(wholeSecondsOfDate(dateWithTimeIntervalSince1970(1e300)), 9'000'000'000LL);
    EXPECT_EQ(wholeSecondsOfDate(dateWithTimeIntervalSince1970(std::numeric_limits<double>::quiet_NaN())), 0);
}

TEST(DateTests, TheJSONFormRoundTripsAndRefusesEverythingElse) {
    auto date = dateWithTimeIntervalSince1970(1415206989.25);
    EXPECT_EQ(dateJSON(date), (nlohmann::json{{"$date", 1415206989.25}}));
    EXPECT_EQ(dateFromJSON(dateJSON(date)), date);
    EXPECT_EQ(dateFromJSON(nlohmann::json{{"$date", 0}}), dateWithTimeIntervalSince1970(0));
    const nlohmann::json refused[] = {
        1415206989.25,  // a bare number is the older archive form, read only where it was written
        "2014-11-05T17:03:09Z",
        nullptr,
        {{"$date", "soon"}},
        {{"$date", 1}, {"other", 2}},
        {{"date", 1}},
        {{"$date", 1e12}},
        {{"$date", -1e300}},
    };
    for (const auto& value : refused) EXPECT_FALSE(dateFromJSON(value)) << value.dump();
}

TEST(DateTests, DescriptionIsUTCInWholeSeconds) {
    EXPECT_EQ(dateDescription(dateWithTimeIntervalSince1970(1398945600.9)), "2014-05-01 12:00:00 +0000");
    EXPECT_EQ(dateDescription(dateWithTimeIntervalSince1970(1e300)), "1e+300 seconds since 1970");
}

}  // namespace
}  // namespace platform
