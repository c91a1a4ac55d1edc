/*
 * Checks how replies are validated and decoded: Content-Type parsing, the raw serializer's status
 * check and the error it builds, and the JSON serializer's type check. It also checks charset
 * conversion and what counts as an absent body. The reply helper builds a response for a fixed URL
 * with an optional Content-Type, and each case supplies the status and body.
 */
#include <gtest/gtest.h>

#include "Platform/Net/HTTPResponseSerializer.hpp"
#include "Platform/Net/JSONResponseSerializer.hpp"
#include "Platform/Net/URLError.hpp"

namespace platform::net {
namespace {

using nlohmann::json;

// A null contentType leaves the header out entirely, which differs from an empty value.
HTTPResponsePtr reply(int status, const char* contentType) {
    HTTPHeaders headers;
    if (contentType) headers.set("Content-Type", contentType);
    return std::make_shared<HTTPResponse>("http://h/p", status, "1.1", headers);
}

TEST(ResponseSerializerTests, ContentTypeAndCharsetOfAReply) {
    // The media type is lowercased and trimmed, while the charset keeps its case and loses its
    // quotes.
    auto response = reply(200, "Application/JSON ; charset=\"ISO-8859-1\"");
    EXPECT_EQ(response->mimeType(), "application/json");
    EXPECT_EQ(response->textEncodingName(), "ISO-8859-1");
    EXPECT_FALSE(reply(200, nullptr)->mimeType());
    EXPECT_FALSE(reply(200, "text/plain")->textEncodingName());
}

TEST(ResponseSerializerTests, TheRawCheckAcceptsAnyContentTypeButOnlySuccessStatuses) {
    ErrorPtr error;
    auto raw = HTTPResponseSerializer::serializer();
    // The raw serializer returns the body bytes unchanged for any type when the status succeeds.
    auto body = raw->responseObjectForResponse(reply(200, "image/png"), std::string("bytes"), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::any_cast<std::string>(body), "bytes");
    // A 204 with an empty body yields no value rather than an empty string.
    EXPECT_FALSE(raw->responseObjectForResponse(reply(204, nullptr), std::string(), error).has_value());

    raw->responseObjectForResponse(reply(404, "application/json"), std::string("{}"), error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kResponseSerializationErrorDomain);
    EXPECT_EQ(error->code, kURLErrorBadServerResponse);
    EXPECT_EQ(error->localizedDescription(), "Request failed: not found (404)");
    // The failing URL goes in the string map. The body bytes and the response itself go in the
    // object map.
    EXPECT_EQ(error->userInfo[kFailingURLStringKey], "http://h/p");
    EXPECT_EQ(std::any_cast<std::string>(error->objectInfo.at(kFailingResponseDataKey)), "{}");
    EXPECT_TRUE(error->objectInfo.count(kFailingResponseKey));
}

TEST(ResponseSerializerTests, ContentTypeFailureLiesBeneathAStatusFailure) {
    JSONResponseSerializer serializer;
    ErrorPtr error;
    EXPECT_FALSE(serializer.validateResponse(reply(500, "text/plain"), std::string("oops"), error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kURLErrorBadServerResponse);
    // A wrong type on a failing status is kept: the status error carries the content-type error
    // beneath it.
    EXPECT_TRUE(errorOrUnderlyingErrorHasCode(error, kResponseSerializationErrorDomain, kURLErrorCannotDecodeContentData));

    // The error left from the previous call must be cleared by this successful one.
    EXPECT_FALSE(serializer.validateResponse(reply(200, "text/plain"), std::string(), error));
    EXPECT_FALSE(error) << "an empty body of another type is not an error";
}

TEST(ResponseSerializerTests, JSONReplies) {
    struct Case {
        const char* contentType;
        std::string body;
        std::optional<json> expected;  // absent: no body
        std::optional<std::int64_t> errorCode;
    };
    // A blank or empty body yields no value and no error. A top-level null or number is refused
    // like malformed text. text/javascript counts as JSON, while other or missing types fail even
    // for valid JSON. A declared charset is converted first, and bytes invalid in it give the
    // reading error.
    const Case cases[] = {
        {"application/json", R"({"a":[1,null]})", json{{"a", {1, nullptr}}}, std::nullopt},
        {"text/javascript", "[1]", json{1}, std::nullopt},
        {"application/json", " ", std::nullopt, std::nullopt},
        {"application/json", "", std::nullopt, std::nullopt},
        {"text/plain", "", std::nullopt, std::nullopt},
        {"application/json", "\xFF\xFE", std::nullopt, kJSONReadingErrorCode},
        {"application/json", "{\"a\":\"\xC3\"}", std::nullopt, kJSONReadingErrorCode},
        {"application/json; charset=us-ascii", "[\"\x80\"]", std::nullopt, kJSONReadingErrorCode},
        {"application/json; charset=iso-8859-1", "[\"caf\xE9\"]", json{"caf\xC3\xA9"}, std::nullopt},
        {"application/json", "null", std::nullopt, kJSONReadingErrorCode},
        {"application/json", "42", std::nullopt, kJSONReadingErrorCode},
        {"application/json", "{broken", std::nullopt, kJSONReadingErrorCode},
        {"text/plain", "{}", std::nullopt, kURLErrorCannotDecodeContentData},
        {"text/html", "{}", std::nullopt, kURLErrorCannotDecodeContentData},
        {nullptr, "{}", std::nullopt, kURLErrorCannotDecodeContentData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.contentType ? c.contentType : "(none)") + " " + c.body);
        ErrorPtr error;
        auto body = JSONResponseSerializer().responseObjectForResponse(reply(200, c.contentType), c.body, error);
        if (c.expected) {
            ASSERT_TRUE(body.has_value());
            EXPECT_EQ(std::any_cast<json>(body), *c.expected);
        } else {
            EXPECT_FALSE(body.has_value());
        }
        // Comparing optionals checks both that an error appears only when expected and its code.
        EXPECT_EQ(error ? std::optional<std::int64_t>(error->code) : std::nullopt, c.errorCode);
    }
}

TEST(ResponseSerializerTests, CharacterSets) {
    // An alias such as latin1 converts to UTF-8. An unknown charset returns the text unchanged.
    // Bytes invalid in the given charset, or in UTF-8 when none is given, yield no value.
    EXPECT_EQ(textInUTF8("caf\xE9", std::string("latin1")), "caf\xC3\xA9");
    EXPECT_EQ(textInUTF8("abc", std::string("no-such-charset")), "abc");
    EXPECT_FALSE(textInUTF8("\xC3", std::nullopt));
    EXPECT_FALSE(textInUTF8("\xED\xA0\x80", std::string("UTF-8")));
    EXPECT_FALSE(textInUTF8("\x80", std::string("us-ascii")));
}

}  // namespace
}  // namespace platform::net
