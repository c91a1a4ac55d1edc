// Truth values and numbers read from text, and the typed filling of resource format texts.

#include <limits>

#include <gmock/gmock.h>

#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/Foundation/TextValues.hpp"

namespace platform {
namespace {

TEST(TextValues, BoolValue) {
    struct Case {
        const char* text;
        bool value;
    };
    // From the cases: leading spaces are skipped, Y, y, T and true read as true, and any nonzero
    // number with a sign counts. Zero in any spelling, empty text, other words and text starting
    // with another letter are false.
    const Case cases[] = {{"true", true},  {"YES", true},  {"yes", true}, {"T", true},     {"1", true},
                          {"9", true},     {"+007", true}, {"-1", true},  {"  y", true},   {"false", false},
                          {"NO", false},   {"0", false},   {"000", false}, {"", false},    {"maybe", false},
                          {"-0", false},   {"x1", false}};
    for (const auto& [text, value] : cases) EXPECT_EQ(textBoolValue(text), value) << text;
}

TEST(TextValues, IntegerValue) {
    EXPECT_EQ(textIntegerValue("42"), 42);
    EXPECT_EQ(textIntegerValue("  -17abc"), -17);
    EXPECT_EQ(textIntegerValue("+3"), 3);
    EXPECT_EQ(textIntegerValue("abc"), 0);
    EXPECT_EQ(textIntegerValue(""), 0);
    EXPECT_EQ(textIntegerValue("99999999999999999999"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(textIntegerValue("-99999999999999999999"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(textIntegerValue("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
}

TEST(TextValues, JsonBoolValue) {
    EXPECT_TRUE(jsonBoolValue(true));
    // Numbers read as true when nonzero and strings follow the text rules. Null and objects are
    // false.
    EXPECT_TRUE(jsonBoolValue(3));
    EXPECT_FALSE(jsonBoolValue(0.0));
    EXPECT_TRUE(jsonBoolValue("Yes"));
    EXPECT_FALSE(jsonBoolValue(nullptr));
    EXPECT_FALSE(jsonBoolValue(nlohmann::json::object()));
}

TEST(TextFormat, FillsTypedValues) {
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"%01d hr", {std::int64_t{1}}, "1 hr"},
        {"%02d hrs", {std::int64_t{5}}, "05 hrs"},
        {"%02d hrs", {std::int64_t{12}}, "12 hrs"},
        {"%d", {std::int64_t{-3}}, "-3"},
        {"%05d", {std::int64_t{-3}}, "-0003"},
        {"%ld|%lu|%lld", {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}}, "1|2|3"},
        {"%@ and %@", {std::string("a"), std::string("b")}, "a and b"},
        {"%2$@ %1$@", {std::string("world"), std::string("hello")}, "hello world"},
        {"%.2f", {2.345}, "2.35"},
        {"100%%", {}, "100%"},
        {"%@", {std::int64_t{7}}, "7"},
        {"%d", {std::string("12abc")}, "12"},
        {"missing %@ %d", {std::string("one")}, "missing one %d"},
        {"odd %k here", {std::int64_t{1}}, "odd %k here"},
        {"trailing %", {}, "trailing %"},
        {"%-4d|", {std::int64_t{7}}, "7   |"},
        {"%x", {std::int64_t{255}}, "ff"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(formatText(testCase.format, testCase.arguments), testCase.expected) << testCase.format;
    }
}

}  // namespace
}  // namespace platform
