/*
 * Checks NQVTimeCode, read from "HH:MM:SS:FF" text of exactly 11 characters with colons at indexes
 * 2, 5 and 8. Reading gives four unsigned counts and a position in seconds that leaves out frames.
 * A text of another shape gives no time code and writes one log line for the first check it fails.
 * Equality and hashing use all four fields, and archive and unarchive round-trip.
 */
#include <gtest/gtest.h>

#include "Classes/QXResponses/NQVTimeCode.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

// One table row: the input text, the four counts expected from it and the expected position.
struct ReadCase {
    const char* text;
    std::uint64_t hours, minutes, seconds, frames;
    double position;
};

TEST(NQVTimeCodeTests, ReadsTheFourFieldsOfTheElevenCharacterForm) {
    // The position is hours*3600 + minutes*60 + seconds. For "01:02:03:04" that is 3600 + 120 + 3
    // = 3723, and for "99:99:99:99" it is 356400 + 5940 + 99 = 362439.
    const ReadCase cases[] = {
        {"01:02:03:04", 1, 2, 3, 4, 3723.0},
        {"00:00:00:00", 0, 0, 0, 0, 0.0},
        {"99:99:99:99", 99, 99, 99, 99, 362439.0},  // nothing is range-checked
        {" 1:02:03:04", 1, 2, 3, 4, 3723.0},        // leading blank skipped
        {"1a:00:00:00", 1, 0, 0, 0, 3600.0},        // digits up to the first other character
        {"ab:cd:ef:gh", 0, 0, 0, 0, 0.0},           // no digits read as 0
        {"08:09:00:00", 8, 9, 0, 0, 29340.0},       // leading zeros are ordinary
        {"-1:00:00:00", 0, 0, 0, 0, 0.0},           // a negative count has no meaning: 0
    };
    for (const auto& item : cases) {
        auto timeCode = NQVTimeCode::timeCodeWithString(item.text);
        ASSERT_TRUE(timeCode) << item.text;
        EXPECT_EQ(timeCode->hours(), item.hours) << item.text;
        EXPECT_EQ(timeCode->minutes(), item.minutes) << item.text;
        EXPECT_EQ(timeCode->seconds(), item.seconds) << item.text;
        EXPECT_EQ(timeCode->frames(), item.frames) << item.text;
        EXPECT_DOUBLE_EQ(timeCode->positionInSeconds(), item.position) << item.text;
    }
}

// The checks run in order: length first, then index 2, 5 and 8. "010:20:3:04" is 11 characters
// long, so it passes the length check and fails at index 2, which holds '0'.
TEST(NQVTimeCodeTests, ATextOfAnotherFormGivesNoTimeCodeAndReportsTheFirstFailedCondition) {
    const std::pair<const char*, const char*> cases[] = {
        {"01:02:03", "Invalid parameter not satisfying: colonSeparateString.length == 11"},
        {"01:02:03:045", "Invalid parameter not satisfying: colonSeparateString.length == 11"},
        {"", "Invalid parameter not satisfying: colonSeparateString.length == 11"},
        {"01-02-03-04", "Invalid parameter not satisfying: [colonSeparateString characterAtIndex:2] == ':'"},
        {"010:20:3:04", "Invalid parameter not satisfying: [colonSeparateString characterAtIndex:2] == ':'"},
        {"01:020:3:04", "Invalid parameter not satisfying: [colonSeparateString characterAtIndex:5] == ':'"},
        {"01:02:030:4", "Invalid parameter not satisfying: [colonSeparateString characterAtIndex:8] == ':'"},
    };
    for (const auto& [text, report] : cases) {
        // A fresh capture for each case, so each case is compared against its own log lines only.
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(NQVTimeCode::timeCodeWithString(text)) << text;
        EXPECT_EQ(capture.lines(), std::vector<std::string>{report}) << text;
    }
}

TEST(NQVTimeCodeTests, EqualityTakesAllFourFieldsWhileThePositionIgnoresFrames) {
    auto first = NQVTimeCode::timeCodeWithString("00:41:30:12");
    auto same = NQVTimeCode::timeCodeWithString("00:41:30:12");
    auto otherFrames = NQVTimeCode::timeCodeWithString("00:41:30:13");
    EXPECT_EQ(*first, *same);
    EXPECT_EQ(std::hash<NQVTimeCode>{}(*first), std::hash<NQVTimeCode>{}(*same));
    EXPECT_NE(*first, *otherFrames);
    // Both give 41*60 + 30 = 2490 seconds, because frames do not count toward the position.
    EXPECT_EQ(first->positionInSeconds(), otherFrames->positionInSeconds());
    EXPECT_EQ(NQVTimeCode::unarchive(first->archive()), first);
    // An archive with only some of the fields unarchives to nothing.
    EXPECT_FALSE(NQVTimeCode::unarchive(nlohmann::json{{"hours", 1}}));
}

}  // namespace
}  // namespace nqv
