// What the jar refuses, however a cookie comes in (a reply, a property map, the file or a
// cookie made by hand), and what it keeps exactly.

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Net/CookieJar.hpp"

namespace platform::net {
namespace {

using namespace std::string_literals;

// A fixed time 1,700,000,000 seconds after 1970, so parse results do not depend on the clock.
const Date kNow = dateWithTimeIntervalSince1970(1'700'000'000);

// Dereferences without a check, so every text passed in must parse.
URL url(const std::string& text) { return *URL::parse(text); }

HTTPHeaders setCookie(const std::string& value) {
    HTTPHeaders headers;
    headers.add("Set-Cookie", value);
    return headers;
}

class CookieValidationTests : public ::testing::Test {
protected:
    // writeFile writes in binary mode, so escapes and line ends reach the file exactly as written.
    std::filesystem::path file = platform::dataDirectory() / "CookieValidationTests.json";
    void SetUp() override { std::filesystem::remove(file); }
    void TearDown() override { std::filesystem::remove(file); }
    void writeFile(const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; }
};

// The s suffix keeps the NUL inside the string. Every header has one control byte, in the name,
// the value, the path or the domain, and is refused both by the parser and by the jar's reply
// path.
TEST_F(CookieValidationTests, ControlCharactersRefuseASetCookieHeader) {
    const std::string refused[] = {
        "a=1\r; Path=/", "a=1\rX-Injected: yes", "a=1\nX: y", "a=b\0c"s, "a\x01=1", "a=1\x7F", "a=1; Path=/\x1F",
        "a=1; Domain=example.com\x0B",
    };
    auto jar = CookieJar::makeInMemory();
    for (const auto& header : refused) {
        SCOPED_TRACE(::testing::PrintToString(header));
        EXPECT_FALSE(HTTPCookie::cookieFromSetCookieHeader(header, url("http://example.com/"), kNow));
        jar->setCookiesFromResponseHeaders(setCookie(header), "http://example.com/");
    }
    // After all eight refusals the jar has nothing to send.
    EXPECT_FALSE(jar->cookieHeaderForURL("http://example.com/"));
    // A tab is no control character here: it may stand inside a value.
    auto tabbed = HTTPCookie::cookieFromSetCookieHeader("a=x\ty", url("http://example.com/"), kNow);
    ASSERT_TRUE(tabbed);
    EXPECT_EQ(tabbed->value(), "x\ty");
}

TEST_F(CookieValidationTests, PropertyMapsAndHandMadeCookiesAreCheckedToo) {
    // Each refused case changes one key of this valid map.
    const nlohmann::json base = {{"Name", "n"}, {"Value", "v"}, {"Path", "/"}, {"Domain", "example.com"}};
    ASSERT_TRUE(HTTPCookie::cookieWithProperties(base));
    // CR LF, a semicolon, a NUL or a 4096-byte value; '=' or ';' or DEL in the name; a newline in
    // the path; a CR in the domain.
    const std::pair<const char*, std::string> refused[] = {
        {"Value", "v\r\nX-Injected: yes"}, {"Value", "v; other=1"}, {"Value", "v\0"s}, {"Name", "n=1"},
        {"Name", "n;"},                    {"Name", "\x7F"},          {"Path", "/\n"},  {"Domain", "example.com\r"},
        {"Value", std::string(4096, 'v')},
    };
    auto jar = CookieJar::makeInMemory();
    for (const auto& [key, text] : refused) {
        SCOPED_TRACE(::testing::PrintToString(text).substr(0, 40));
        auto properties = base;
        properties[key] = text;
        EXPECT_FALSE(HTTPCookie::cookieWithProperties(properties));
        // The same bad field goes through a cookie built by hand and setCookie, which the jar must
        // refuse as well.
        HTTPCookie::Fields fields;
        fields.name = "n";
        fields.value = "v";
        fields.domain = "example.com";
        if (std::string_view(key) == "Value") fields.value = text;
        if (std::string_view(key) == "Name") fields.name = text;
        if (std::string_view(key) == "Path") fields.path = text;
        if (std::string_view(key) == "Domain") fields.domain = text;
        jar->setCookie(std::make_shared<HTTPCookie>(fields));
    }
    EXPECT_TRUE(jar->cookies().empty());
}

TEST_F(CookieValidationTests, AStoredFileWithControlCharactersIsNotSentVerbatim) {
    writeFile(R"({"cookies": [
        {"name": "evil", "value": "1\r\nX-Injected: yes", "domain": "example.com", "path": "/", "expires": 9999999999},
        {"name": "ev\u0000il", "value": "1", "domain": "example.com", "path": "/", "expires": 9999999999},
        {"name": "good", "value": "1", "domain": "example.com", "path": "/", "expires": 9999999999}]})");
    auto jar = CookieJar::makePersistent(file);
    EXPECT_EQ(jar->cookieHeaderForURL("http://example.com/"), "good=1");
}

TEST_F(CookieValidationTests, BytesThatAreNotUTF8ComeBackByteForByteAfterARestart) {
    // 0xE9, 0xFF, 0xFE and 0xE0 are not valid UTF-8 here; they must come back unchanged after a
    // save and a reload.
    const std::string name = "n\xE9", value = "caf\xE9\xFF\xFE", path = "/d\xE9j\xE0";
    {
        auto jar = CookieJar::makePersistent(file);
        jar->setCookiesFromResponseHeaders(setCookie(name + "=" + value + "; Path=" + path + "; Max-Age=3600"),
                                           "http://example.com/");
        ASSERT_EQ(jar->cookies().size(), 1u);
    }
    auto reopened = CookieJar::makePersistent(file);
    auto cookies = reopened->cookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0]->name(), name);
    EXPECT_EQ(cookies[0]->value(), value);
    EXPECT_EQ(cookies[0]->path(), path);
    // Built from the same raw path bytes, so the path match must compare bytes too.
    EXPECT_EQ(reopened->cookieHeaderForURL("http://example.com" + path), name + "=" + value);
}

TEST_F(CookieValidationTests, PublicSuffixesAreNoCookieDomains) {
    struct Case {
        const char* header;
        const char* url;
        const char* domain;  // null: refused
    };
    // A public suffix, with or without a leading dot, is refused as Domain. A registrable name is
    // stored with a leading dot.
    const Case cases[] = {
        {"a=1; Domain=co.uk", "http://www.example.co.uk/", nullptr},
        {"a=1; Domain=.co.uk", "http://example.co.uk/", nullptr},
        {"a=1; Domain=github.io", "http://someone.github.io/", nullptr},
        {"a=1; Domain=com", "http://example.com/", nullptr},
        {"a=1; Domain=example.co.uk", "http://www.example.co.uk/", ".example.co.uk"},
        {"a=1; Domain=someone.github.io", "http://someone.github.io/", ".someone.github.io"},
        // A suffix that is the host itself gives a cookie of that host alone.
        {"a=1; Domain=co.uk", "http://co.uk/", "co.uk"},
        {"a=1; Domain=localhost", "http://localhost:9/", "localhost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header + std::string(" from ") + c.url);
        auto cookie = HTTPCookie::cookieFromSetCookieHeader(c.header, url(c.url), kNow);
        // A null domain marks a case that must be refused.
        if (!c.domain) {
            EXPECT_FALSE(cookie);
            continue;
        }
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->domain(), c.domain);
    }
}

TEST_F(CookieValidationTests, NumbersBeyondTheClockInTheFileAreClamped) {
    // Times far outside the clock's range, including 1e300, the largest uint64 and -1e300, must
    // not drop a cookie.
    writeFile(R"({"cookies": [
        {"name": "a", "value": "1", "domain": "example.com", "path": "/", "expires": 1e300, "created": 1e300},
        {"name": "b", "value": "1", "domain": "example.com", "path": "/", "expires": 18446744073709551615, "created": -1e300},
        {"name": "c", "value": "1", "domain": "example.com", "path": "/", "expires": 9999999999, "created": 1e19}]})");
    // before and after bracket the load, so a creation date clamped to now must lie between them.
    auto before = currentDate();
    auto cookies = CookieJar::makePersistent(file)->cookies();
    auto after = currentDate();
    ASSERT_EQ(cookies.size(), 3u);
    for (const auto& cookie : cookies) {
        SCOPED_TRACE(cookie->name());
        EXPECT_GE(cookie->creationDate(), before);
        EXPECT_LE(cookie->creationDate(), after);
        ASSERT_TRUE(cookie->expiresDate());
        // Every expiry, clamped or not, still lies in the future, so all three cookies are kept.
        EXPECT_GT(*cookie->expiresDate(), after);
    }
}

TEST_F(CookieValidationTests, PropertyNumbersThatAreNoNumbersGiveNoExpiry) {
    // A Max-Age of NaN is ignored instead of refused, so the cookie has no expiry.
    for (const char* age : {"nan", "-nan", "NaN"}) {
        SCOPED_TRACE(age);
        auto cookie = HTTPCookie::cookieWithProperties(
            {{"Name", "n"}, {"Value", "v"}, {"Path", "/"}, {"Domain", "example.com"}, {"Max-Age", age}});
        ASSERT_TRUE(cookie);
        EXPECT_TRUE(cookie->isSessionOnly());
    }
}

}  // namespace
}  // namespace platform::net
