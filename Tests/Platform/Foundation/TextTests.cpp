// Text: ASCII and Unicode case mapping, trimming and replacing.

#include <gtest/gtest.h>

#include "Platform/Foundation/Text.hpp"
#include "Platform/Foundation/URL.hpp"

namespace platform {
namespace {

TEST(Text, ASCIIRulesLeaveOtherBytesAlone) {
    // Only ASCII letters change. The two bytes of É pass through untouched.
    EXPECT_EQ(ascii::lowercased("Content-Type: \xC3\x89T\xC3\x89"), "content-type: \xC3\x89t\xC3\x89");
    EXPECT_EQ(ascii::uppercased("get \xC3\xA9"), "GET \xC3\xA9");
    EXPECT_TRUE(ascii::equalsIgnoringCase("Set-Cookie", "set-COOKIE"));
    // Texts of different length are never equal, even when one begins with the other.
    EXPECT_FALSE(ascii::equalsIgnoringCase("Set-Cookie", "Set-Cookie2"));
    // É and é differ only outside ASCII, so ASCII-only folding keeps them apart.
    EXPECT_FALSE(ascii::equalsIgnoringCase("\xC3\x89", "\xC3\xA9"));
}

TEST(Text, UnicodeRulesMapWholeText) {
    EXPECT_EQ(unicode::lowercased("\xC3\x89MILE Zola"), "\xC3\xA9mile zola");
    // Upper-casing ß gives SS, so the result can be longer than the input.
    EXPECT_EQ(unicode::uppercased("stra\xC3\x9F" "e"), "STRASSE");
    EXPECT_EQ(unicode::uppercased("ep-12a"), "EP-12A");
}

// The capitalised form of titles: each word's first letter upper case, the rest lower case.
TEST(Text, CapitalizesEachWord) {
    EXPECT_EQ(unicode::capitalized("SERIES"), "Series");
    EXPECT_EQ(unicode::capitalized("late NIGHT comedy"), "Late Night Comedy");
    // A non-ASCII first letter stays upper case while the rest becomes lower case.
    EXPECT_EQ(unicode::capitalized("\xC3\x89MILE"), "\xC3\x89mile");
    EXPECT_EQ(unicode::capitalized(""), "");
}

TEST(Text, TrimsAndReplaces) {
    // The default set covers space, tab, CR and LF. With a given set only the ends are trimmed, so
    // inner dashes stay.
    EXPECT_EQ(trimmed(" \t text here \r\n"), "text here");
    EXPECT_EQ(trimmed(" \t "), "");
    EXPECT_EQ(trimmed("--a-b--", "-"), "a-b");
    EXPECT_EQ(replacingOccurrences("aXbXXc", "X", "YY"), "aYYbYYYYc");
    // Matches are taken left to right without overlap: "aaa" is "aa" followed by "a", which gives
    // "a" + "a".
    EXPECT_EQ(replacingOccurrences("aaa", "aa", "a"), "aa");
    EXPECT_EQ(replacingOccurrences("http://127.0.0.1:8080/x", "127.0.0.1:8080", "127.0.0.1:9"), "http://127.0.0.1:9/x");
    // An empty target leaves the text unchanged rather than looping.
    EXPECT_EQ(replacingOccurrences("same", "", "x"), "same");
}

TEST(Text, OnePercentEncoderWithTheCallersPunctuation) {
    EXPECT_EQ(URL::encodeComponent("a b/c~d.e"), "a%20b%2Fc~d.e");
    // Only letters, digits and the caller's punctuation pass. The dot is not in "-_", so it
    // becomes %2E.
    EXPECT_EQ(URL::percentEncoded("com.nqv_key-1", "-_"), "com%2Enqv_key-1");
    EXPECT_EQ(URL::percentEncoded("list[0]", "-._~[]"), "list[0]");
    // Bytes outside ASCII are encoded even when the caller lists them.
    EXPECT_EQ(URL::percentEncoded("\xC3\xA9", "\xC3"), "%C3%A9");
}

}  // namespace
}  // namespace platform
