// The value coercions: text, number, URL and date from one decoded value.

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

using Json = nlohmann::json;
// The one report that the coercions write when they are given a list of more than one value. They
// still go on with the first element, as the cases below show.
constexpr const char* kSingleValueReport = "Expected an array of a single value in this scenario";

TEST(QXResponseFactoryCoercionsTests, TextConversion) {
    const std::pair<Json, std::optional<std::string>> cases[] = {
        {"a", "a"},           {42, "42"},      {1.5, "1.5"},        {true, "1"},     {false, "0"},
        {Json::array({"a"}), "a"}, {Json::array({Json::array({7})}), "7"}, {Json::array(), std::nullopt},
        {Json::object(), std::nullopt}, {nullptr, std::nullopt},
    };
    // Each case gets its own capture, so a stray report is tied to the value that caused it.
    // Booleans become "1" and "0", and one-element lists are unwrapped, even when nested twice. An
    // empty list, an object or null gives no text and no report.
    for (const auto& [value, expected] : cases) {
        platform::ScopedLogCapture capture;
        EXPECT_EQ(QXResponseFactory::stringForObject(value), expected) << value.dump();
        EXPECT_TRUE(capture.lines().empty()) << value.dump();
    }
    // Two elements: the first one, "a", is returned, and exactly one line is logged, the
    // single-value report.
    platform::ScopedLogCapture capture;
    EXPECT_EQ(QXResponseFactory::stringForObject(Json::array({"a", "b"})), "a");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{kSingleValueReport});
}

TEST(QXResponseFactoryCoercionsTests, NumberConversionTakesNumbersOnly) {
    EXPECT_EQ(QXResponseFactory::numberForObject(42), Number::integer(42));
    EXPECT_EQ(QXResponseFactory::numberForObject(Json::array({7})), Number::integer(7));
    // A decoded true is kept as a Number marked as boolean rather than turned into an integer.
    // That is why the check is isBoolean and not an equality with 1.
    auto flag = QXResponseFactory::numberForObject(true);
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->isBoolean());
    EXPECT_EQ(QXResponseFactory::numberForObject(2.5)->type(), Number::Type::Real);
    // Only decoded numbers and booleans convert. A text that reads like a number or a boolean,
    // such as "42" or "true", gives no Number, and neither does null, an object or an empty list.
    for (const Json& value : {Json("42"), Json("true"), Json(nullptr), Json::object(), Json::array()}) {
        EXPECT_FALSE(QXResponseFactory::numberForObject(value)) << value.dump();
    }
    platform::ScopedLogCapture capture;
    EXPECT_EQ(QXResponseFactory::numberForObject(Json::array({1, 2})), Number::integer(1));
    // This uses contains, not equality on the lines, so only the presence of the report is
    // checked. The value is still the first element, 1.
    EXPECT_TRUE(capture.contains(kSingleValueReport));
}

TEST(QXResponseFactoryCoercionsTests, URLConversion) {
    EXPECT_EQ(QXResponseFactory::URLForObject("https://a.example/x")->absoluteString(), "https://a.example/x");
    EXPECT_EQ(QXResponseFactory::URLForObject(Json::array({"https://a.example/x"}))->absoluteString(), "https://a.example/x");
    // A text with no scheme still yields a URL, with an empty scheme. A space in the text, a
    // number, null or an object yields none.
    EXPECT_EQ(QXResponseFactory::URLForObject("relative/path")->scheme(), "");
    for (const Json& value : {Json("https://a.example/a b"), Json(42), Json(nullptr), Json::object()}) {
        EXPECT_FALSE(QXResponseFactory::URLForObject(value)) << value.dump();
    }
}

// Turns the parsed date into seconds since 1970 so that expectations can be plain doubles. An
// absent date stays nullopt.
std::optional<double> secondsOf(const Json& value) {
    auto date = QXResponseFactory::dateFromResponse(value);
    return date ? std::optional<double>(platform::timeIntervalSince1970(*date)) : std::nullopt;
}

// The offset cases below are measured from this value. For example, +02:00 is two hours ahead of
// UTC, so the same wall time is 7200 seconds earlier.
constexpr double kNoonMayFirst2014 = 1398945600;  // 2014-05-01 12:00:00 UTC

TEST(QXResponseFactoryCoercionsTests, DatesFromNumbersKeepTheFraction) {
    EXPECT_EQ(secondsOf(0), 0.0);
    EXPECT_EQ(secondsOf(1.5), 1.5);
    EXPECT_EQ(secondsOf(-86400), -86400.0);
    EXPECT_EQ(secondsOf(1400000000), 1400000000.0);
    EXPECT_EQ(secondsOf(nullptr), std::nullopt);
    EXPECT_EQ(QXResponseFactory::dateFromResponse(nullptr), std::nullopt);

    // Milliseconds where seconds are due are kept as sent; on the clock they clamp to its end.
    auto fromReply = QXResponseFactory::dateFromResponse(nlohmann::json(1893456000000));
    ASSERT_TRUE(fromReply);
    EXPECT_EQ(platform::timeIntervalSince1970(*fromReply), 1893456000000.0);
    // The stored interval is the raw 1893456000000. Only its clock form is clamped, and the
    // clamped value still lies after the current time.
    EXPECT_GT(platform::clockTimeOfDate(*fromReply), std::chrono::system_clock::now());
}

TEST(QXResponseFactoryCoercionsTests, DatesFromTheDateTimeForms) {
    // Traced values: -05:00 gives +18000 (5 × 3600). "9:5:7" is 32707 seconds into the day, 10493
    // before noon, so 1398945600 − 10493 = 1398935107. February 30 gives midnight on March 2, 60
    // days before May 1, so 1398902400 − 5184000 = 1393718400. 253402300799 is 9999-12-31T23:59:59
    // UTC.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"2014-05-01T12:00:00Z", kNoonMayFirst2014},                    // a
        {"2014-05-01T12:00:00+02:00", kNoonMayFirst2014 - 7200},        // b
        {"2014-05-01T12:00:00.123Z", kNoonMayFirst2014},                // c: fraction dropped
        {"2014-05-01T12:00:00.123-05:00", kNoonMayFirst2014 + 18000},   // d
        {"2014-05-01T12:00:00", kNoonMayFirst2014},                     // e: offset +0000 added
        {"2014-05-01T12:00:00+0200", kNoonMayFirst2014 - 7200},         // e: own offset
        {"2014-05-01 12:00:00.0 UTC", kNoonMayFirst2014},               // UTC form, 25 characters
        {"2014-05-01 12:00:00 +0000 UTC", kNoonMayFirst2014},           // UTC form: the middle is not looked at
        {"2014-5-1T9:5:7Z", std::nullopt},                              // 15 characters: e, offset lands after "Z"
        {"2014-5-1T9:5:7+0000", 1398935107},                          // one-digit fields read
        {"2014-02-30T00:00:00Z", 1393718400},                           // runs into March, as the calendar does
        {"9999-12-31T23:59:59Z", 253402300799},                         // "no end" dates stay representable
        {"", std::nullopt},
        {"2014-05-01", std::nullopt},                                   // no time
        {"2014-05-01T12:00:00.5Z", std::nullopt},                       // e: the fraction stands where the offset must
        {"2014-05-01 12:00:00 UTC", std::nullopt},                      // 23 characters: not the UTC form
        {"2014-05-01T12:00:00+02", std::nullopt},                       // offset of two digits
        {"2014-13-01T12:00:00Z", std::nullopt},
        {"2014-05-01T24:00:00Z", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // A fresh capture per text shows that neither a date that parses nor one that fails writes
        // anything to the log.
        platform::ScopedLogCapture capture;
        EXPECT_EQ(secondsOf(text), expected) << text;
        EXPECT_TRUE(capture.lines().empty()) << text;  // an unreadable text is not reported
    }
}

TEST(QXResponseFactoryCoercionsTests, ADateFromAListOrAnObjectIsAbsentAfterTheReport) {
    // A list, even of one number, and an object are not read as dates. The result is absent, with
    // exactly one report: "Failed to parse date: " followed by the value's dump.
    for (const Json& value : {Json::array({0}), Json{{"seconds", 0}}}) {
        platform::ScopedLogCapture capture;
        EXPECT_EQ(secondsOf(value), std::nullopt);
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"Failed to parse date: " + value.dump()});
    }
}

TEST(QXResponseFactoryCoercionsTests, ADateTextGivesTheSameInstantInEveryTimeZone) {
    // TZ is copied into a std::string before any setenv. The pointer returned by getenv may not
    // stay valid once the environment is changed.
    const char* previous = std::getenv("TZ");
    std::string saved = previous ? previous : "";
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/Los_Angeles"}) {
        setenv("TZ", zone, 1);
        // tzset makes the C library reread TZ. Because the text carries its own offset, the
        // instant must come out the same in every zone.
        tzset();
        EXPECT_EQ(secondsOf("2014-05-01T12:00:00+02:00"), kNoonMayFirst2014 - 7200) << zone;
    }
    // The previous TZ is put back, or removed if there was none, and tzset is called again so
    // later tests see the original zone.
    if (previous) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(QXResponseFactoryCoercionsTests, ALongTextIsReadFromItsFirstCharactersOnly) {
    // The first 24 characters form a complete date with a +0200 offset. The 10000 trailing 'x'
    // characters do not change the result.
    std::string longText = "2014-05-01T12:00:00+0200" + std::string(10000, 'x');
    EXPECT_EQ(secondsOf(longText), kNoonMayFirst2014 - 7200);
}

}  // namespace
}  // namespace nqv
