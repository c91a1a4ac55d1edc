// ValidationUtils: e-mail, user name and postal code checks of the registration and profile forms.

#include <gmock/gmock.h>

#include "Classes/Configuration/ValidationUtils.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"

namespace nqv {
namespace {

// The whole string must match. The local part allows letters, digits, `.`, `_`, `%`, `+` and `-`.
// Exactly one `@` is allowed, the domain needs at least one dot, and the final label must be 2 to
// 63 letters with no digits. The two long rows are 63 letters (valid) and 64 letters (invalid).
// Spaces at either end, an empty local part and the empty string all fail.
TEST(ValidationUtils, Email) {
    struct Case {
        const char* email;
        bool isValid;
    };
    const Case cases[] = {
        {"a@b.co", true},
        {"first.last+tag@mail.example.com", true},
        {"UPPER@CASE.ORG", true},
        {"x_y%z-w@a-b.c.info", true},
        {"a@b.c", false},
        {"a@b.abcde", true},
        {"curator@art.museum", true},
        {"me@shop.online", true},
        {"a@b.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzABCDEFGHIJK", true},
        {"a@b.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzABCDEFGHIJKL", false},
        {"a@b.co1", false},
        {"a@bco", false},
        {"a@@b.co", false},
        {"a@b@c.co", false},
        {" a@b.co", false},
        {"a@b.co ", false},
        {"@b.co", false},
        {"", false},
    };
    for (const auto& [email, isValid] : cases) EXPECT_EQ(ValidationUtils::isValidEmail(std::string(email)), isValid) << email;
    // A missing e-mail is simply invalid and does not fail a precondition.
    EXPECT_FALSE(ValidationUtils::isValidEmail(std::nullopt));
}

// The valid length is 3 to 14 inclusive, counted in UTF-16 units, not bytes or characters: three
// two-byte letters pass, while eight four-byte emoji give 16 units and fail.
TEST(ValidationUtils, UsernameLength) {
    struct Case {
        std::string name;
        bool isValid;
    };
    const Case cases[] = {
        {"ab", false},
        {"abc", true},
        {std::string(14, 'x'), true},
        {std::string(15, 'x'), false},
        {"", false},
        {"   ", true},  // the characters themselves are not checked
        {"\xC3\xA9\xC3\xA9\xC3\xA9", true},  // three letters, six bytes
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         false},  // eight emoji are sixteen UTF-16 units
    };
    for (const auto& [name, isValid] : cases) EXPECT_EQ(ValidationUtils::isValidUsername(name), isValid) << name;
    // A missing name counts as invalid, like the empty string.
    EXPECT_FALSE(ValidationUtils::isValidUsername(std::nullopt));
}

// The code must match the country's pattern from end to end, so text around a valid code makes it
// invalid. A country with no pattern accepts any code. Only the country is required: a missing
// code returns false, but an empty or missing country fails a precondition.
TEST(ValidationUtils, PostalCodeMatchesTheCountrysWholePattern) {
    testing::FreshProcess process;
    struct Case {
        const char* code;
        const char* country;
        bool isValid;
    };
    const Case cases[] = {
        {"12345", "US", true},
        {"12345-6789", "US", true},
        {"1234", "US", false},
        {"x12345", "US", false},  // matches only after removing surrounding text
        {"12345 and more", "US", false},
        {"01310-100", "BR", true},
        {"01310100", "BR", true},
        {"K1A 0B1", "CA", true},
        {"k1a 0b1", "CA", false},  // case-sensitive
        {"anything", "ZZ", true},  // no pattern, no rule to break
    };
    // Both the code and the country are printed on failure, because the same code can pass for one
    // country and fail for another.
    for (const auto& [code, country, isValid] : cases) {
        EXPECT_EQ(ValidationUtils::isValidZipCode(std::string(code), std::string(country)), isValid)
            << code << " " << country;
    }
    EXPECT_FALSE(ValidationUtils::isValidZipCode(std::nullopt, std::string("US")));
    EXPECT_THROW(ValidationUtils::isValidZipCode(std::string("12345"), std::string()), platform::PreconditionFailure);
    EXPECT_THROW(ValidationUtils::isValidZipCode(std::string("12345"), std::nullopt), platform::PreconditionFailure);
}

}  // namespace
}  // namespace nqv
