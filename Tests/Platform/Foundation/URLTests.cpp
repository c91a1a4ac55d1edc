// URL: parsing of URL references, path components and component encoding.

#include <gmock/gmock.h>

#include "Platform/Foundation/URL.hpp"

namespace platform {
namespace {

TEST(URL, ParsesItsParts) {
    // The user part is accepted. path() keeps percent escapes while pathComponents decodes them.
    auto url = URL::fromString("https://user@host.example:8443/a/b%20c/?q=1&r=2#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "host.example");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a/b%20c/");
    // An absolute path's first component is "/", and the trailing slash adds no empty component.
    EXPECT_THAT(url->pathComponents(), ::testing::ElementsAre("/", "a", "b c"));
    EXPECT_EQ(url->query(), "q=1&r=2");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->absoluteString(), "https://user@host.example:8443/a/b%20c/?q=1&r=2#top");

    // With no "//", there is no host, and everything after the colon is the path.
    auto mock = URL::fromString("mock:RootNav-LA-iPad.json");
    ASSERT_TRUE(mock);
    EXPECT_EQ(mock->scheme(), "mock");
    EXPECT_EQ(mock->path(), "RootNav-LA-iPad.json");
    EXPECT_EQ(mock->host(), "");

    auto relative = URL::fromString("category?columns=2");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->scheme(), "");
    EXPECT_THAT(relative->pathComponents(), ::testing::ElementsAre("category"));
    EXPECT_EQ(relative->query(), "columns=2");
    EXPECT_EQ(URL::fromString("http://[::1]:18080/x")->host(), "[::1]");
}

// The transport's reading: canonical scheme and host, a path always, only absolute URLs with a host.
TEST(URL, ParsesAbsoluteURLsForTheTransport) {
    // parse lowercases scheme and host and supplies "/" for an empty path. absoluteString keeps
    // the text as written.
    auto url = URL::parse("HTTPS://Host.Example:8443?q=1#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "host.example");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/");
    EXPECT_EQ(url->query(), "q=1");
    EXPECT_TRUE(url->isSecure());
    EXPECT_EQ(url->absoluteString(), "HTTPS://Host.Example:8443?q=1#top");

    // A trailing ? gives an empty query.
    auto literal = URL::parse("http://[::1]:18080/x?");
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->host(), "::1");
    EXPECT_EQ(literal->query(), "");
    EXPECT_TRUE(literal->hasIPAddressHost());
    EXPECT_FALSE(literal->isSecure());
    EXPECT_FALSE(URL::parse("http://a.example/")->hasIPAddressHost());

    // parse accepts only absolute URLs with a host, so mock: and relative references are refused.
    for (const char* text : {"mock:RootNav-LA-iPad.json", "category?columns=2", "", "http://"}) {
        EXPECT_FALSE(URL::parse(text)) << text;
    }
}

TEST(URL, RefusesWhatIsNoURL) {
    // Refused: spaces, broken escapes, a second #, braces, angle brackets, quotes, raw non-ASCII,
    // ports out of range or not numeric, and brackets outside a host.
    for (const char* text : {"a b", "bad%2", "bad%zz", "x#y#z", "${VAR}/x", "<tag>", "a\"b", "caf\xC3\xA9",
                             "http://h:99999/", "http://h:port/", "a[1]"}) {
        EXPECT_FALSE(URL::fromString(text)) << text;
    }
    // Empty text is a valid, empty reference for fromString.
    EXPECT_TRUE(URL::fromString(""));
}

TEST(URL, EqualityAndHashFollowTheText) {
    EXPECT_EQ(*URL::fromString("http://a/b"), *URL::fromString("http://a/b"));
    EXPECT_FALSE(*URL::fromString("http://a/b") == *URL::fromString("http://a/c"));
    EXPECT_EQ(std::hash<URL>{}(*URL::fromString("x:y")), std::hash<URL>{}(*URL::fromString("x:y")));
}

TEST(URL, ComponentEncoding) {
    EXPECT_EQ(URL::encodeComponent("a&b/c?d#e"), "a%26b%2Fc%3Fd%23e");
    EXPECT_EQ(URL::encodeComponent("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(URL::encodeComponent("\xC3\xA9 %"), "%C3%A9%20%25");
    // Malformed escapes are left as they stand instead of failing the decode.
    EXPECT_EQ(URL::decodeComponent("%C3%A9%20%25%zz%2"), "\xC3\xA9 %%zz%2");
}

}  // namespace
}  // namespace platform
