// Standard Base64 both ways, and what strict decoding refuses.

#include "Platform/Foundation/Base64.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // Input lengths 1 and 4 end in two '=', length 2 in one, and lengths 3 and 6 in none; the
    // empty input encodes to empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64Encoded(bytes), text);
        // Streaming the text names the failing vector in the message.
        EXPECT_EQ(base64Decoded(text), std::string(bytes)) << text;
    }
}

TEST(Base64Test, RefusesWhatIsNotBase64) {
    // Short padding, too much padding, padding mid-text, a trailing newline and characters outside
    // the standard alphabet are all refused.
    for (const char* text : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "not*base64!", "Zm=v", "-_8="}) {
        EXPECT_FALSE(base64Decoded(text)) << text;
    }
}

}  // namespace
}  // namespace platform
