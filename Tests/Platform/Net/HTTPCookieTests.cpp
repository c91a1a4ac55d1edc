/*
 * Checks HTTPCookie without a jar. Tests cover parsing a Set-Cookie header against the request
 * URL, the headers that must be dropped, how Max-Age and Expires set expiry, and the date formats
 * accepted. Others cover matching against URLs by domain, path and the Secure flag, building from
 * property maps, and a description that leaves out the value. Every parse uses the fixed time
 * kCookieNow, so expiry checks do not follow the clock.
 */
#include "Platform/Net/HTTPCookie.hpp"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

using namespace std::chrono_literals;

// Dereferences without a check, so every text passed in must parse.
URL cookieURL(const std::string& text) { return *URL::parse(text); }

const Date kCookieNow = dateWithTimeIntervalSince1970(1'700'000'000);

TEST(HTTPCookieTests, SetCookieFieldsFollowTheRequestURL) {
    struct Case {
        const char* header;
        const char* url;
        const char* name;
        const char* value;
        const char* domain;
        const char* path;
        bool secure;
        bool httpOnly;
    };
    // With no Path, the path is the request path up to its last slash: /x/y/page gives /x/y. A
    // Path that does not start with '/' is ignored the same way. Spaces around the name and value
    // are trimmed, but inner spaces stay. A Domain attribute is lowercased and gets a leading dot.
    // The value is split at the first '=' only.
    const Case cases[] = {
        {"a=1", "http://www.example.com/x/y/page", "a", "1", "www.example.com", "/x/y", false, false},
        {" b = two words ; Path=/p ; Secure ; HttpOnly", "https://example.com/", "b", "two words", "example.com", "/p", true, true},
        {"c=3; Domain=.Example.com", "http://www.example.com/", "c", "3", ".example.com", "/", false, false},
        {"d=4; Domain=example.com; path=relative", "http://example.com/a/b", "d", "4", ".example.com", "/a", false, false},
        {"e=", "http://example.com/", "e", "", "example.com", "/", false, false},
        {"f=x=y", "http://127.0.0.1:8080/q", "f", "x=y", "127.0.0.1", "/", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        auto cookie = HTTPCookie::cookieFromSetCookieHeader(c.header, cookieURL(c.url), kCookieNow);
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->name(), c.name);
        EXPECT_EQ(cookie->value(), c.value);
        EXPECT_EQ(cookie->domain(), c.domain);
        EXPECT_EQ(cookie->path(), c.path);
        EXPECT_EQ(cookie->isSecure(), c.secure);
        EXPECT_EQ(cookie->isHTTPOnly(), c.httpOnly);
        // No case has Max-Age or Expires, so every cookie is session-only.
        EXPECT_TRUE(cookie->isSessionOnly());
    }
}

TEST(HTTPCookieTests, SetCookieHeadersThatMustBeIgnored) {
    // Refused: no '=', an empty name, a domain unrelated to the host, a suffix not on a dot
    // boundary (ample.com), a public suffix, and part of an IP address.
    const std::pair<const char*, const char*> cases[] = {
        {"novalue", "http://example.com/"},
        {"=value", "http://example.com/"},
        {"a=1; Domain=other.com", "http://example.com/"},
        {"a=1; Domain=ample.com", "http://example.com/"},
        {"a=1; Domain=com", "http://example.com/"},
        {"a=1; Domain=0.0.1", "http://127.0.0.1/"},
    };
    for (const auto& [header, address] : cases) {
        SCOPED_TRACE(header);
        EXPECT_FALSE(HTTPCookie::cookieFromSetCookieHeader(header, cookieURL(address), kCookieNow));
    }
}

TEST(HTTPCookieTests, ExpiryFromMaxAgeBeforeExpires) {
    // Max-Age wins: expiry is now plus 60 s. Expires alone gives 1445412480, which is before
    // 1700000000, so it is expired. Max-Age=0 expires at once, and a malformed Max-Age is ignored.
    auto byMaxAge = HTTPCookie::cookieFromSetCookieHeader("a=1; Max-Age=60; Expires=Wed, 21 Oct 2015 07:28:00 GMT",
                                                          cookieURL("http://example.com/"), kCookieNow);
    EXPECT_EQ(byMaxAge->expiresDate(), kCookieNow + 60s);
    auto byExpires = HTTPCookie::cookieFromSetCookieHeader("a=1; Expires=Wed, 21 Oct 2015 07:28:00 GMT",
                                                           cookieURL("http://example.com/"), kCookieNow);
    EXPECT_EQ(byExpires->expiresDate(), dateWithTimeIntervalSince1970(1445412480));
    EXPECT_TRUE(byExpires->isExpired(kCookieNow));
    auto removal = HTTPCookie::cookieFromSetCookieHeader("a=1; Max-Age=0", cookieURL("http://example.com/"), kCookieNow);
    EXPECT_TRUE(removal->isExpired(kCookieNow));
    auto badAge = HTTPCookie::cookieFromSetCookieHeader("a=1; Max-Age=1x", cookieURL("http://example.com/"), kCookieNow);
    EXPECT_TRUE(badAge->isSessionOnly());
}

TEST(HTTPCookieTests, CookieDates) {
    // Date forms: RFC 1123, a two-digit year (15 gives 2015), asctime order, and a lowercase month
    // with single-digit fields and no weekday or zone. Year 70 gives 1970, which is 0 seconds.
    const std::pair<const char*, std::time_t> valid[] = {
        {"Wed, 21 Oct 2015 07:28:00 GMT", 1445412480},
        {"Wednesday, 21-Oct-15 07:28:00 GMT", 1445412480},
        {"Wed Oct 21 07:28:00 2015", 1445412480},
        {"21 oct 2015 7:28:0", 1445412480},
        {"Thu, 01 Jan 70 00:00:00 GMT", 0},
    };
    for (const auto& [text, seconds] : valid) {
        SCOPED_TRACE(text);
        auto date = HTTPCookie::parseCookieDate(text);
        ASSERT_TRUE(date);
        EXPECT_EQ(wholeSecondsOfDate(*date), seconds);
    }
    // Refused: empty text, no time, 31 February, an unknown month, hour 24 and year 1600.
    for (const char* text : {"", "Wed, 21 Oct 2015", "Wed, 31 Feb 2015 07:28:00 GMT", "Wed, 21 Foo 2015 07:28:00",
                             "Wed, 21 Oct 2015 24:00:00", "Wed, 21 Oct 1600 07:28:00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(HTTPCookie::parseCookieDate(text));
    }
}

TEST(HTTPCookieTests, MatchingByDomainPathAndSecureFlag) {
    auto hostOnly = HTTPCookie::cookieFromSetCookieHeader("a=1; Path=/docs", cookieURL("http://example.com/"), kCookieNow);
    auto domain = HTTPCookie::cookieFromSetCookieHeader("b=1; Domain=example.com", cookieURL("http://example.com/"), kCookieNow);
    auto secure = HTTPCookie::cookieFromSetCookieHeader("c=1; Secure", cookieURL("https://example.com/"), kCookieNow);
    struct Case {
        // A reference is enough, because the three cookie pointers live for the whole test.
        const HTTPCookiePtr& cookie;
        const char* url;
        bool matches;
    };
    // A path matches only at a segment boundary, so /docsweb fails. A host-only cookie skips www,
    // a domain cookie takes subdomains but not badexample.com, and a Secure cookie needs https.
    const Case cases[] = {
        {hostOnly, "http://example.com/docs", true},
        {hostOnly, "http://example.com/docs/web", true},
        {hostOnly, "http://example.com/docsweb", false},
        {hostOnly, "http://example.com/", false},
        {hostOnly, "http://www.example.com/docs", false},
        {domain, "http://www.example.com/any", true},
        {domain, "http://example.com/", true},
        {domain, "http://badexample.com/", false},
        {secure, "https://example.com/", true},
        {secure, "http://example.com/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cookie->name()) + " " + c.url);
        EXPECT_EQ(c.cookie->matchesURL(cookieURL(c.url)), c.matches);
    }
}

TEST(HTTPCookieTests, PropertyMaps) {
    auto cookie = HTTPCookie::cookieWithProperties(
        {{"Name", "aff"}, {"Value", "Provider"}, {"Path", "/"}, {"Domain", ".SERVER"}, {"Secure", "TRUE"}});
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->domain(), ".server");
    EXPECT_FALSE(cookie->isHostOnly());
    EXPECT_TRUE(cookie->isSecure());
    EXPECT_TRUE(cookie->isSessionOnly());

    auto fromOrigin = HTTPCookie::cookieWithProperties(
        {{"Name", "qxst"}, {"Value", "1"}, {"Path", "/"}, {"OriginURL", "https://api.example.com/x"}, {"Max-Age", 60}});
    ASSERT_TRUE(fromOrigin);
    EXPECT_EQ(fromOrigin->domain(), "api.example.com");
    EXPECT_FALSE(fromOrigin->isSessionOnly());

    // A map with no Name, Value, Path or Domain (and no OriginURL), or one that is not an object,
    // gives no cookie. Unlike a header, a property map needs Path.
    for (const nlohmann::json& incomplete :
         {nlohmann::json{{"Value", "1"}, {"Path", "/"}, {"Domain", "x.com"}},
          nlohmann::json{{"Name", "a"}, {"Path", "/"}, {"Domain", "x.com"}},
          nlohmann::json{{"Name", "a"}, {"Value", "1"}, {"Domain", "x.com"}},
          nlohmann::json{{"Name", "a"}, {"Value", "1"}, {"Path", "/"}}, nlohmann::json::array()}) {
        SCOPED_TRACE(incomplete.dump());
        EXPECT_FALSE(HTTPCookie::cookieWithProperties(incomplete));
    }
}

TEST(HTTPCookieTests, DescriptionNeverShowsTheValue) {
    auto cookie = HTTPCookie::cookieFromSetCookieHeader("auth=secret-token; Path=/", cookieURL("http://example.com/"), kCookieNow);
    // The name may appear in the description, but the value must not.
    EXPECT_EQ(cookie->description().find("secret-token"), std::string::npos);
    EXPECT_NE(cookie->description().find("auth"), std::string::npos);
}

}  // namespace
}  // namespace platform::net
