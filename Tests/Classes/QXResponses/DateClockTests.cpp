// A reply's instant on the system clock: dates beyond the clock's range (an expiration time in
// milliseconds, or a huge number) are clamped to its ends, never wrapped around.

#include <limits>

#include <gtest/gtest.h>

#include "Classes/QXResponses/Date.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"

namespace nqv {
namespace {

using Clock = std::chrono::system_clock;

TEST(DateClockTests, InstantsBeyondTheClockAreClamped) {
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
    auto fromReply = QXResponseFactory::dateFromResponse(nlohmann::json(1893456000000));
    ASSERT_TRUE(fromReply);
    EXPECT_GT(clockTimeOfDate(*fromReply), Clock::now());
}

}  // namespace
}  // namespace nqv
