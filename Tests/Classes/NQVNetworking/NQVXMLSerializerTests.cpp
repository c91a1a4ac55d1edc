/*
 * Tests the XML request and response serializers, and the factory that picks a serializer by a
 * numeric type. The request test sends nested JSON and checks the XML body and headers. It also
 * checks that a null parameter object adds no body and that HEAD puts its parameters in the query.
 * The response tests use `reply` to build fake server answers. They show that a bad status sets an
 * error but the body is still parsed, that an unaccepted content type returns no body, and that a
 * very deep document fails with the XML reading error.
 */
#include <gtest/gtest.h>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/NQVNetworking/NQVXMLRequestSerializer.hpp"
#include "Classes/NQVNetworking/NQVXMLResponseSerializer.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/Net/XMLDictionary.hpp"

namespace nqv {
namespace {

using nlohmann::json;
using platform::ErrorPtr;

platform::net::HTTPResponsePtr reply(int status, const char* contentType) {
    return std::make_shared<platform::net::HTTPResponse>("http://h/", status, "1.1",
                                                         platform::net::HTTPHeaders{{"Content-Type", contentType}});
}

TEST(NQVXMLSerializerTests, RequestBodies) {
    ErrorPtr error;
    NQVXMLRequestSerializer serializer;
    // The inner keys are given as b then a, but the expected body lists a first: nlohmann::json
    // objects keep their keys sorted, so the elements come out in key order, with a newline
    // between siblings.
    auto request = serializer.requestWithMethod("POST", "http://h/", json{{"login", {{"b", "2"}, {"a", "1"}}}}, error);
    EXPECT_EQ(request->body, "<login><a>1</a>\n<b>2</b></login>");
    EXPECT_EQ(request->headers.value("Content-Type"), "text/xml");
    EXPECT_TRUE(request->headers.contains("User-Agent"));
    // With no parameter object there is nothing to encode, so neither a body nor a Content-Type
    // header may appear.
    auto none = serializer.requestWithMethod("POST", "http://h/", nullptr, error);
    EXPECT_FALSE(none->body);
    EXPECT_FALSE(none->headers.contains("Content-Type"));
    // For HEAD the parameters go into the URL query as a=1 instead of into the body.
    auto query = serializer.requestWithMethod("HEAD", "http://h/", json{{"a", "1"}}, error);
    EXPECT_EQ(query->url, "http://h/?a=1");
    EXPECT_FALSE(query->body);
    EXPECT_FALSE(error);
}

TEST(NQVXMLSerializerTests, RepliesAreReadUnlessTheContentTypeFails) {
    NQVXMLResponseSerializer serializer;
    ErrorPtr error;
    // A 200 reply marked text/html is still read as XML, and the root element's name is kept under
    // "__name" beside the child values.
    auto body = serializer.responseObjectForResponse(reply(200, "text/html"), std::string("<r><a>1</a></r>"), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::any_cast<json>(body), (json{{"__name", "r"}, {"a", "1"}}));

    // Status 500 with an accepted type sets kURLErrorBadServerResponse, yet the body is parsed
    // anyway.
    body = serializer.responseObjectForResponse(reply(500, "text/xml"), std::string("<r><a>1</a></r>"), error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, platform::net::kURLErrorBadServerResponse);
    EXPECT_TRUE(body.has_value()) << "read all the same: only a content-type failure drops the body";

    // Here the content type fails as well, so the body is dropped while the error code stays the
    // same.
    body = serializer.responseObjectForResponse(reply(500, "text/plain"), std::string("<r/>"), error);
    EXPECT_FALSE(body.has_value());
    EXPECT_EQ(error->code, platform::net::kURLErrorBadServerResponse);
}

TEST(NQVXMLSerializerTests, ADeeplyNestedReplyGivesTheReadingError) {
    std::string deep;
    // Builds 200,000 unclosed opening tags; the reader must give up with its own domain and code
    // and return no body.
    for (int i = 0; i < 200'000; ++i) deep += "<a>";
    ErrorPtr error;
    auto body = NQVXMLResponseSerializer().responseObjectForResponse(reply(200, "text/xml"), deep, error);
    EXPECT_FALSE(body.has_value());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, platform::net::kXMLReadingErrorDomain);
    EXPECT_EQ(error->code, platform::net::kXMLReadingErrorCode);
}

TEST(NQVXMLSerializerTests, SerializersByType) {
    // Request and response type 2 map to the XML serializers, type 0 and type 9 map to nothing,
    // and request types 1 and 3 give some serializer.
    EXPECT_TRUE(std::dynamic_pointer_cast<NQVXMLRequestSerializer>(NQVNetworking::serializerForRequestType(2)));
    EXPECT_TRUE(NQVNetworking::serializerForRequestType(1));
    EXPECT_TRUE(NQVNetworking::serializerForRequestType(3));
    EXPECT_FALSE(NQVNetworking::serializerForRequestType(0));
    EXPECT_FALSE(NQVNetworking::serializerForResponseType(0));
    EXPECT_FALSE(NQVNetworking::serializerForResponseType(9));
    EXPECT_TRUE(std::dynamic_pointer_cast<NQVXMLResponseSerializer>(NQVNetworking::serializerForResponseType(2)));
    // The type 1 response serializer is identified only by its accepted content types; unlike a
    // plain JSON reader, it also accepts text/html.
    auto json = NQVNetworking::serializerForResponseType(1);
    EXPECT_EQ(*json->acceptableContentTypes(),
              (std::set<std::string>{"application/json", "text/json", "text/javascript", "text/html"}));
}

}  // namespace
}  // namespace nqv
