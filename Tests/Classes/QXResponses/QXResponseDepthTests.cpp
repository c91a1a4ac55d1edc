// The reply parser and its report texts on values nested far deeper than the decoders allow (a
// value built by other code): the deep part is left out after one report, never a stack overflow.

#include <gtest/gtest.h>

#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/NestingDepth.hpp"

namespace nqv {
namespace {

using Json = nlohmann::json;
using platform::kMaximumNestingDepth;

// A depth far beyond kMaximumNestingDepth.
constexpr std::size_t kHostileDepth = 100'000;

// The JSON library's parser does not recurse, so it can build what the decoders refuse.
Json nested(std::size_t depth, std::string_view open, std::string_view inner, std::string_view close) {
    // Builds `open` repeated depth times, then `inner`, then `close` repeated depth times, as text
    // for the JSON parser.
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return Json::parse(text);
}

// The number of captured lines that contain `text` anywhere.
std::size_t countOf(const platform::ScopedLogCapture& capture, std::string_view text) {
    std::size_t count = 0;
    for (const auto& line : capture.lines()) count += line.find(text) != std::string::npos;
    return count;
}

TEST(QXResponseDepthTests, CategoriesNestedInChildrenAreCutAtTheLimit) {
    // Each level is a category whose "children" list holds the next category.
    auto reply = nested(kHostileDepth, R"({"title":"t","children":[)", "", "]}");
    platform::ScopedLogCapture capture;
    auto category = QXResponseFactory::instanceOfClass<QXCategoryResponse>(reply);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->title, "t");
    // Cutting the deep part writes one report, not one per dropped level.
    EXPECT_EQ(countOf(capture, "Reply nested too deeply"), 1u);
    std::size_t levels = 0;
    // Follows the first child at each level until a category has no children.
    for (auto level = category; level; ++levels) {
        level = level->children && !level->children->empty() ? level->children->front().get() : nullptr;
    }
    // Some of the depth is kept, between a quarter of the limit and the limit itself.
    EXPECT_GT(levels, kMaximumNestingDepth / 4);
    EXPECT_LE(levels, kMaximumNestingDepth);
}

TEST(QXResponseDepthTests, DeepValuesOfEveryKindAreLeftOut) {
    auto list = nested(kHostileDepth, "[", "1", "]");
    auto map = nested(kHostileDepth, R"({"a":)", "1", "}");
    platform::ScopedLogCapture capture;
    // Under the dictionary kind, the deep object and the deep list both give nothing.
    EXPECT_TRUE(QXResponseFactory::instanceOfClass(QXKind::dictionary(), map).isAbsent());
    EXPECT_TRUE(QXResponseFactory::instanceOfClass(QXKind::dictionary(), list).isAbsent());
    EXPECT_FALSE(QXResponseFactory::stringForObject(list));
    EXPECT_FALSE(QXResponseFactory::numberForObject(list));
    EXPECT_FALSE(QXResponseFactory::URLForObject(list));
    auto texts = QXResponseFactory::instancesOfClass(QXKind::text(), &list);
    // A deep list where a text list is due gives no list or an empty one.
    EXPECT_TRUE(!texts || texts->empty());
    // A list where a date or a type name is expected is printed into the report, cut short.
    EXPECT_FALSE(QXResponseFactory::dateFromResponse(map));
    // (Moved in: copying a value recurses once per level.)
    Json typedObject = Json::object();
    typedObject["@xsi.type"] = std::move(list);
    auto typed = QXResponseFactory::instanceOfClass(QXKind::root(), typedObject);
    EXPECT_TRUE(typed.isAbsent());
    // The type name report shows the start of the list, and it is written once.
    EXPECT_EQ(countOf(capture, "Unknown XSI Type [[["), 1u);
    Json root = Json::object();
    root["cacheExpiration"] = nested(kHostileDepth, "[", "1", "]");
    root["body"] = std::move(map);
    Json reply = Json::object();
    reply["response"] = std::move(root);
    // The envelope is still built even though its cacheExpiration value is too deep.
    auto envelope = QXResponseFactory::responseFromDictionary(reply);
    ASSERT_TRUE(envelope);
    EXPECT_FALSE(envelope->cacheExpiration);
    // Each failed date writes one report that begins by printing its value.
    EXPECT_EQ(countOf(capture, "Failed to parse date: {\"a\":{\"a\":"), 1u);
    EXPECT_EQ(countOf(capture, "Failed to parse date: [[["), 1u);
}

TEST(QXResponseDepthTests, ADeepValueUnderAnUnknownKeyIsReportedWithoutBeingCopied) {
    Json reply = Json::object();
    reply["title"] = "t";
    reply["unknownKey"] = nested(kHostileDepth, "[", "", "]");
    platform::ScopedLogCapture capture;
    auto category = QXResponseFactory::instanceOfClass<QXCategoryResponse>(reply);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->title, "t");
    // The report for the unknown key includes a suggested property line, which the capture finds
    // twice. The unknown-property line itself appears once.
    EXPECT_EQ(countOf(capture, "@property (nonatomic, readonly) NSArray *unknownKey;"), 2u);
    EXPECT_EQ(countOf(capture, "Unable to find property unknownKey in class QXCategoryResponse"), 1u);
}

TEST(QXResponseDepthTests, ValuesWithinTheLimitAreKept) {
    // Two levels under the limit are still decoded, and the text inside the nested lists is found.
    auto list = nested(kMaximumNestingDepth - 2, "[", "\"text\"", "]");
    EXPECT_EQ(QXResponseFactory::stringForObject(list), "text");
    auto map = nested(kMaximumNestingDepth - 2, R"({"a":)", "1", "}");
    auto kept = QXResponseFactory::instanceOfClass(QXKind::dictionary(), map);
    ASSERT_TRUE(kept.get<Json>());
    // The kept object equals the input exactly.
    EXPECT_EQ(*kept.get<Json>(), map);
}

}  // namespace
}  // namespace nqv
