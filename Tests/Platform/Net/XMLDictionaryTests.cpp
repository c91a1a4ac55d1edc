/*
 * Checks the conversion between XML text and nlohmann::json dictionaries in both directions.
 * Reading puts the root's name under __name, child elements under their own names, repeated
 * elements into arrays, attributes under keys prefixed with _, and text under __text, and it drops
 * whatever is empty. A malformed document keeps what was complete before the fault. Writing
 * reverses the mapping, and the last test checks the two together as a round trip.
 */
#include "Platform/Net/XMLDictionary.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "Platform/Foundation/FileLocations.hpp"

namespace platform::net {
namespace {

using nlohmann::json;

TEST(XMLDictionaryTests, Reading) {
    // Empty and whitespace-only elements vanish, also once emptied of children, as <o><e/></o>
    // shows. Repeats stay an array after empties are dropped, comments vanish, and CDATA is kept
    // as text. Surrounding spaces, a no-break space and CRLF are trimmed.
    const std::pair<const char*, json> cases[] = {
        {"<response><returnCode>0</returnCode></response>", json{{"__name", "response"}, {"returnCode", "0"}}},
        {"<r><item>a</item><count>2</count><item>b</item></r>",
         json{{"__name", "r"}, {"item", {"a", "b"}}, {"count", "2"}}},
        {"<r><p territoryId=\"US\">^\\d{5}$</p></r>",
         json{{"__name", "r"}, {"p", {{"_territoryId", "US"}, {"__text", "^\\d{5}$"}}}}},
        {"<r><empty/><blank>  \n </blank><keep a=\"1\"/></r>", json{{"__name", "r"}, {"keep", {{"_a", "1"}}}}},
        {"<r>x<b>1</b>y</r>", json{{"__name", "r"}, {"__text", {"x", "y"}}, {"b", "1"}}},
        {"<r><t>a<!-- note -->b<![CDATA[<c>]]></t></r>", json{{"__name", "r"}, {"t", "ab<c>"}}},
        {"<r><i>a</i><i/><i/></r>", json{{"__name", "r"}, {"i", {"a"}}}},
        {"<r><o><e/></o></r>", json{{"__name", "r"}}},
        {"<r> \xC2\xA0text\r\n</r>", json{{"__name", "r"}, {"__text", "text"}}},
        {"<r><n>&lt;&amp;&gt;&quot;&apos;</n></r>", json{{"__name", "r"}, {"n", "<&>\"'"}}},
        {"<?xml version=\"1.0\"?><r/>", json{{"__name", "r"}}},
    };
    for (const auto& [xml, expected] : cases) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(XMLDictionary::dictionaryWithXMLData(xml), expected);
    }
}

TEST(XMLDictionaryTests, ADocumentThatIsNotWellFormedGivesWhatWasReadBeforeTheFault) {
    // An element still open at the fault stays as an empty object without its text. An unfinished
    // start tag drops its element, and anything after the root's end is ignored.
    const std::pair<const char*, json> cases[] = {
        {"<response><returnCode>0</returnCode><body>abc",
         json{{"__name", "response"}, {"returnCode", "0"}, {"body", json::object()}}},
        {"<r><a>1</a><b>2</b>", json{{"__name", "r"}, {"a", "1"}, {"b", "2"}}},
        {"<r>lead<a>1</c></r>", json{{"__name", "r"}, {"__text", "lead"}, {"a", json::object()}}},
        {"<r><a x=\"1\">t<b", json{{"__name", "r"}, {"a", {{"_x", "1"}}}}},
        {"<r><a>1</a><b x=\"1", json{{"__name", "r"}, {"a", "1"}}},
        {"<r><a>1</a></r><junk>", json{{"__name", "r"}, {"a", "1"}}},
        {"<r>text", json{{"__name", "r"}}},
    };
    for (const auto& [xml, expected] : cases) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(XMLDictionary::dictionaryWithXMLData(xml), expected);
    }
    // Nothing readable gives null rather than an empty object.
    for (const char* nothing : {"", "not xml", "<", "<!-- only a comment -->"}) {
        SCOPED_TRACE(nothing);
        EXPECT_TRUE(XMLDictionary::dictionaryWithXMLData(nothing).is_null());
    }
}

TEST(XMLDictionaryTests, NoDocumentTypeOrExternalEntityIsRead) {
    auto secret = platform::dataDirectory() / "XMLDictionaryTests-secret.txt";
    std::ofstream(secret) << "SECRET";
    // Neither the external entity naming the file nor the internal one may be expanded, while the
    // root is still read.
    std::string xml = "<!DOCTYPE r [<!ENTITY leak SYSTEM \"file://" + secret.string() +
                      "\"><!ENTITY word \"expanded\">]><r><a>&leak;</a><b>&word;</b></r>";
    auto dictionary = XMLDictionary::dictionaryWithXMLData(xml);
    EXPECT_EQ(dictionary.dump().find("SECRET"), std::string::npos);
    EXPECT_EQ(dictionary.dump().find("expanded"), std::string::npos);
    EXPECT_EQ(dictionary["__name"], "r");
    std::filesystem::remove(secret);
}

TEST(XMLDictionaryTests, Writing) {
    // One top-level key becomes the root, several keys are wrapped in <root>, and an empty object
    // gives <root/>. Keys come out in the sorted order nlohmann::json keeps them in, and siblings
    // are joined by newlines. When __attributes is present, keys prefixed with _ are ignored, and
    // __comments become escaped comments.
    const std::pair<json, const char*> cases[] = {
        {json{{"mobileLoginRequest", {{"user", "u"}, {"password", "p"}}}},
         "<mobileLoginRequest><password>p</password>\n<user>u</user></mobileLoginRequest>"},
        {json::object(), "<root/>"},
        {json{{"v", "a<b & 'c'"}}, "<v>a&lt;b &amp; &apos;c&apos;</v>"},
        {json{{"n", 42}}, "<n>42</n>"},
        {json{{"item", {"a", "b"}}}, "<item>a</item>\n<item>b</item>"},
        {json{{"__name", "event"}, {"_id", "7"}, {"__text", "t"}}, "<event id=\"7\">t</event>"},
        {json{{"a", "1"}, {"b", "2"}}, "<root><a>1</a>\n<b>2</b></root>"},
        {json{{"e", {{"__attributes", {{"x", "\"q\""}}}, {"_ignored", "1"}, {"__comments", {"c<"}}, {"k", json::object()}}}},
         "<e x=\"&quot;q&quot;\"><!--c&lt;-->\n<k/></e>"},
        {json{{"e", {{"__attributes", json::object()}, {"_x", "1"}}}}, "<e/>"},
        {json{{"e", {{"__text", {"one", "two"}}}}}, "<e>one\ntwo</e>"},
    };
    for (const auto& [dictionary, expected] : cases) {
        SCOPED_TRACE(dictionary.dump());
        EXPECT_EQ(XMLDictionary::XMLStringFromDictionary(dictionary), expected);
    }
}

TEST(XMLDictionaryTests, WhatIsWrittenReadsBack) {
    json dictionary = {{"__name", "response"}, {"returnCode", "0"}, {"item", {"a", "b"}}, {"p", {{"_id", "1"}, {"__text", "x"}}}};
    EXPECT_EQ(XMLDictionary::dictionaryWithXMLData(XMLDictionary::XMLStringFromDictionary(dictionary)), dictionary);
}

}  // namespace
}  // namespace platform::net
