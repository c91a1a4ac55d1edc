// Documents from outside nested deeper than the limit are refused by every reader, before
// anything walks them recursively; documents up to the limit read as before.

#include "Platform/Foundation/NestingDepth.hpp"

#include <gtest/gtest.h>

#include "Platform/Net/JSONResponseSerializer.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/Net/XMLDictionary.hpp"

namespace platform::net {
namespace {

// Repeats open depth times, adds inner, then repeats close depth times: nested(2, "[", "1", "]")
// is "[[1]]". The reserve avoids regrowth at half a million levels.
std::string nested(std::size_t depth, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// Half a million levels: far beyond what any stack holds when walked recursively.
constexpr std::size_t kHostileDepth = 500'000;

TEST(NestingDepthTests, JSONIsDecodedUpToTheLimitAndRefusedBeyondIt) {
    struct Case {
        std::string text;
        bool decoded;
    };
    // Cases sit on both sides of the limit. Exactly kMaximumNestingDepth arrays decode and one
    // more is refused. The object-in-array pattern adds two levels per repetition, so half the
    // limit stays within it.
    const Case cases[] = {
        {nested(kMaximumNestingDepth, "[", "1", "]"), true},
        {nested(kMaximumNestingDepth / 2, "{\"a\":[", "1", "]}"), true},
        {nested(kMaximumNestingDepth + 1, "[", "1", "]"), false},
        {nested(kHostileDepth, "[", "", "]"), false},
        {nested(kHostileDepth, "{\"a\":", "1", "}"), false},
        // Brackets inside texts are not nesting, escaped quotes included.
        {"[\"" + std::string(kMaximumNestingDepth * 2, '[') + "\\\"{{{\"]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // A refused document comes back as a discarded value.
        EXPECT_EQ(!decodeJSON(c.text).is_discarded(), c.decoded);
    }
}

TEST(NestingDepthTests, TheJSONDecoderAnswersADeepReplyWithTheReadingError) {
    HTTPHeaders headers;
    headers.set("Content-Type", "application/json");
    auto response = std::make_shared<HTTPResponse>("http://h/p", 200, "1.1", headers);
    ErrorPtr error;
    // A body nested far past the limit must yield no value and the JSON reading error, not a
    // partial result.
    auto body = JSONResponseSerializer().responseObjectForResponse(response, nested(kHostileDepth, "[", "", "]"), error);
    EXPECT_FALSE(body.has_value());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kJSONSerializationErrorDomain);
    EXPECT_EQ(error->code, kJSONReadingErrorCode);
}

TEST(NestingDepthTests, TheXMLReaderRefusesADeepDocumentWithTheReadingError) {
    ErrorPtr error;
    // One level of a fewer than the limit, wrapping the b element, is accepted. The same pattern
    // at the full limit is refused below.
    auto limit = nested(kMaximumNestingDepth - 1, "<a>", "<b>x</b>", "</a>");
    auto dictionary = XMLDictionary::dictionaryWithXMLData(limit, &error);
    EXPECT_FALSE(error);
    ASSERT_TRUE(dictionary.is_object());
    const nlohmann::json* level = &dictionary;
    // The dictionary stands for the outermost a, so limit minus 2 descents reach the innermost a,
    // which holds b.
    for (std::size_t i = 1; i < kMaximumNestingDepth - 1; ++i) level = &level->at("a");
    EXPECT_EQ(level->at("b"), "x");

    // Refused inputs are the pattern at the full limit, a hostile depth of empty elements, and a
    // hostile depth of opening tags with attributes that are never closed.
    for (const auto& deep : {nested(kMaximumNestingDepth, "<a>", "<b>x</b>", "</a>"), nested(kHostileDepth, "<a>", "", "</a>"),
                             nested(kHostileDepth, "<a x='1'>", "", "")}) {
        // The error is reset on each pass, so each case must set it on its own.
        error = nullptr;
        EXPECT_TRUE(XMLDictionary::dictionaryWithXMLData(deep, &error).is_null());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, kXMLReadingErrorDomain);
        EXPECT_EQ(error->code, kXMLReadingErrorCode);
    }
}

TEST(NestingDepthTests, DepthOfAValueAndItsPrintableCopy) {
    // The library parser builds the deep value directly, without a reader that applies the limit.
    auto value = nlohmann::json::parse(nested(kHostileDepth, "[", "", "]"));
    EXPECT_TRUE(isNestedDeeperThan(value));
    EXPECT_FALSE(isNestedDeeperThan(nlohmann::json::parse(nested(kMaximumNestingDepth, "[", "", "]"))));
    // The second argument sets the depth compared against. A scalar has depth 0, but an empty
    // array already counts as one level.
    EXPECT_FALSE(isNestedDeeperThan(nlohmann::json(5), 0));
    EXPECT_TRUE(isNestedDeeperThan(nlohmann::json::array(), 0));
    // Truncation keeps the given number of container levels and replaces whatever lies below with
    // a one-string marker, in arrays and objects alike.
    EXPECT_EQ(truncatedToNestingDepth(value, 2).dump(), "[[\"\u2026\"]]");
    EXPECT_EQ(truncatedToNestingDepth(nlohmann::json{{"a", {{"b", 1}}}}, 1), (nlohmann::json{{"a", "\u2026"}}));
}

}  // namespace
}  // namespace platform::net
