/*
 * Checks how request serializers turn parameter maps into form text, URL queries and JSON bodies,
 * and which default headers they add. It also checks how Accept-Language and User-Agent values are
 * derived from locale settings and a client description. Table cases pin exact output strings, so
 * a change in key order, escaping or separators shows as a mismatch.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "Platform/Net/ClientDescription.hpp"
#include "Platform/Net/HTTPRequestSerializer.hpp"
#include "Platform/Net/JSONRequestSerializer.hpp"
#include "Platform/Net/URLError.hpp"

namespace platform::net {
namespace {

using nlohmann::json;

TEST(RequestSerializerTests, FormText) {
    // Keys come out sorted, so b before a still gives "a=1&b=...". Nested maps become bracketed
    // keys and arrays repeat "key[]" in array order. A null value leaves only its key. Brackets
    // stay literal in keys but are percent-encoded in values.
    const std::pair<json, const char*> cases[] = {
        {json{{"b", "x y"}, {"a", "1"}}, "a=1&b=x%20y"},
        {json{{"v", "a&b=c"}}, "v=a%26b%3Dc"},
        {json{{"list[]", "1"}}, "list[]=1"},
        {json{{"k.e:y", "[v]"}}, "k.e%3Ay=%5Bv%5D"},
        {json{{"reserved", ":/?&=;+!@#$()',*"}}, "reserved=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {json{{"text", "caf\xC3\xA9 ~-_.%"}}, "text=caf%C3%A9%20~-_.%25"},
        {json{{"n", 5}, {"f", 1.5}, {"t", true}, {"z", nullptr}}, "f=1.5&n=5&t=true&z"},
        {json{{"m", {{"y", 2}, {"x", {{"deep", "d"}}}}}}, "m[x][deep]=d&m[y]=2"},
        {json{{"ids", {3, 1, 2}}}, "ids[]=3&ids[]=1&ids[]=2"},
        {json::object(), ""},
    };
    for (const auto& [parameters, expected] : cases) {
        SCOPED_TRACE(parameters.dump());
        EXPECT_EQ(queryStringFromParameters(parameters), expected);
    }
}

TEST(RequestSerializerTests, QueryMethodsWriteTheParametersIntoTheURL) {
    struct Case {
        const char* method;
        const char* url;
        json parameters;
        const char* expected;
    };
    // Method names match case-insensitively. Parameters join an existing query with & and go
    // before a fragment. An empty map still adds the separator, while null parameters leave the
    // URL as it is.
    const Case cases[] = {
        {"GET", "http://h/p", json{{"a", "1"}}, "http://h/p?a=1"},
        {"get", "http://h/p?x=1", json{{"a", "1"}}, "http://h/p?x=1&a=1"},
        {"DELETE", "http://h/p#frag", json{{"a", "1"}}, "http://h/p?a=1#frag"},
        {"HEAD", "http://h/p", json::object(), "http://h/p?"},
        {"GET", "http://h/p?x=1", json::object(), "http://h/p?x=1&"},
        {"GET", "http://h/p", nullptr, "http://h/p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ErrorPtr error;
        auto request = HTTPRequestSerializer().requestWithMethod(c.method, c.url, c.parameters, error);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->url, c.expected);
        // Query methods never get a body or Content-Type, whatever the parameters.
        EXPECT_FALSE(request->body);
        EXPECT_FALSE(request->headers.contains("Content-Type"));
    }
}

TEST(RequestSerializerTests, BodiesOfFormAndJSONEncoders) {
    ErrorPtr error;
    auto form = HTTPRequestSerializer().requestWithMethod("POST", "http://h/p", json{{"a", "1"}}, error);
    EXPECT_EQ(form->body, "a=1");
    EXPECT_EQ(form->headers.value("Content-Type"), "application/x-www-form-urlencoded");
    // An empty map still sets an empty body. Null parameters leave the body and Content-Type
    // unset.
    auto emptyForm = HTTPRequestSerializer().requestWithMethod("POST", "http://h/p", json::object(), error);
    EXPECT_EQ(emptyForm->body, "");
    auto none = HTTPRequestSerializer().requestWithMethod("POST", "http://h/p", nullptr, error);
    EXPECT_FALSE(none->body);
    EXPECT_FALSE(none->headers.contains("Content-Type"));

    // The JSON encoder writes keys sorted and without spaces, and keeps non-ASCII bytes raw rather
    // than escaping them.
    auto jsonRequest = JSONRequestSerializer().requestWithMethod("PUT", "http://h/p", json{{"b", {1, nullptr}}, {"a", "\xC3\xA9"}}, error);
    EXPECT_EQ(jsonRequest->body, "{\"a\":\"\xC3\xA9\",\"b\":[1,null]}");
    EXPECT_EQ(jsonRequest->headers.value("Content-Type"), "application/json");
    auto emptyJSON = JSONRequestSerializer().requestWithMethod("POST", "http://h/p", json::object(), error);
    EXPECT_EQ(emptyJSON->body, "{}");
    // With a query method, even the JSON encoder puts parameters in the URL and leaves the body
    // unset.
    auto jsonQuery = JSONRequestSerializer().requestWithMethod("GET", "http://h/p", json{{"a", "1"}}, error);
    EXPECT_EQ(jsonQuery->url, "http://h/p?a=1");
    EXPECT_FALSE(jsonQuery->body);

    URLRequest typed;
    typed.url = "http://h/p";
    typed.httpMethod = "POST";
    // A Content-Type already on the request is kept rather than replaced by the serializer's own.
    typed.headers.set("Content-Type", "application/vnd.custom");
    EXPECT_EQ(JSONRequestSerializer().requestBySerializingRequest(typed, json{{"a", 1}}, error)->headers.value("Content-Type"),
              "application/vnd.custom");
}

TEST(RequestSerializerTests, AMapThatIsNotUTF8CannotBeWrittenAsJSON) {
    ErrorPtr error;
    // A string byte that is not valid UTF-8 makes serialization fail with no request and a JSON
    // serialization error.
    auto request = JSONRequestSerializer().requestWithMethod("POST", "http://h/p", json{{"a", "\xFF"}}, error);
    EXPECT_FALSE(request);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kJSONSerializationErrorDomain);
}

TEST(RequestSerializerTests, DefaultHeadersUnlessTheRequestHasThem) {
    ErrorPtr error;
    auto request = HTTPRequestSerializer().requestWithMethod("GET", "http://h/", nullptr, error);
    // The defaults depend on the running client and locale, so the test compares against the same
    // helpers rather than fixed text.
    EXPECT_EQ(request->headers.value("User-Agent"), userAgentHeaderValue(currentClientDescription()));
    EXPECT_EQ(request->headers.value("Accept-Language"), acceptLanguageHeaderValue(preferredLanguages()));
    URLRequest own;
    own.url = "http://h/";
    // Header names match case-insensitively, so a lowercase user-agent suppresses the default.
    own.headers.set("user-agent", "Mine/1");
    EXPECT_EQ(HTTPRequestSerializer().requestBySerializingRequest(own, nullptr, error)->headers.value("User-Agent"), "Mine/1");
}

TEST(RequestSerializerTests, AcceptLanguageWeightsStopAtOneHalf) {
    // Weights start at 1 and fall by 0.1 per language. Languages after the one weighted 0.5 are
    // dropped, so the seventh entry nl is left out.
    EXPECT_EQ(acceptLanguageHeaderValue({"en-US"}), "en-US;q=1");
    EXPECT_EQ(acceptLanguageHeaderValue({"fr-CA", "en", "de", "es", "it", "pt", "nl"}),
              "fr-CA;q=1, en;q=0.9, de;q=0.8, es;q=0.7, it;q=0.6, pt;q=0.5");
}

TEST(RequestSerializerTests, PreferredLanguagesComeFromTheLocaleSettings) {
    struct Case {
        const char* language;
        const char* all;
        const char* lang;
        std::vector<std::string> expected;
    };
    // LANGUAGE, split on colons, applies only when the locale is not C. Otherwise LC_ALL wins over
    // LANG. The codeset and modifier are stripped and the underscore becomes a hyphen. The C
    // locale, or nothing set, gives en.
    const Case cases[] = {
        {"pt_BR:en", "", "pt_BR.UTF-8", {"pt-BR", "en"}},
        {"", "", "es_MX.UTF-8@euro", {"es-MX"}},
        {"", "de_DE.UTF-8", "fr_FR.UTF-8", {"de-DE"}},
        {"fr", "C", "", {"en"}},
        {"", "", "", {"en"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "|" + c.all + "|" + c.lang);
        setenv("LANGUAGE", c.language, 1);
        setenv("LC_ALL", c.all, 1);
        // Removing LC_MESSAGES keeps any value from the test environment out of the cases.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(preferredLanguages(), c.expected);
    }
    // Unset afterwards so later tests see none of these locales.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LANG");
}

TEST(RequestSerializerTests, UserAgentIsTransliteratedToASCII) {
    // The name is transliterated to ASCII as the expected text shows. The token is name/short
    // version, followed by architecture, system version and a scale with two decimals.
    ClientDescription description{"Caf\xC3\xA9 \xE6\x97\xA5", "com.nqv.qx", "2.1", "7", "x86_64", "6.1", 2.0};
    EXPECT_EQ(userAgentHeaderValue(description), "Cafe ri/2.1 (x86_64; iOS 6.1; Scale/2.00)");
    // With the name and short version empty, the identifier and the build number take their
    // places.
    description.executableName.clear();
    description.shortVersion.clear();
    EXPECT_EQ(userAgentHeaderValue(description), "com.nqv.qx/7 (x86_64; iOS 6.1; Scale/2.00)");
}

}  // namespace
}  // namespace platform::net
