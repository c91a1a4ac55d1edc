/*
 * Implements the form checks by compiling each ICU pattern anew on every call and asking for a
 * whole-text match. UTF-8 input is converted to ICU's UTF-16 strings first, and nothing is kept
 * between calls.
 */
#include "Classes/Configuration/ValidationUtils.hpp"

#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "Categories/NSString+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

// Converts UTF-8 text to ICU's UTF-16 string, which both the pattern matching and the user-name
// length count use.
icu::UnicodeString unicode(const std::string& text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// True when the pattern matches the whole text. A pattern that does not compile matches nothing.
bool matchesWholly(const std::string& pattern, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    // A pattern that fails to compile is logged with its text, and the input is rejected.
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(unicode(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        platform::logFormat(platform::LogLevel::Error, "Validation pattern does not compile: {}", pattern);
        return false;
    }
    // Kept in a named variable because the matcher refers to this string rather than copying it,
    // so it must outlive the matcher.
    auto input = unicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return false;
    // matches() anchors at both ends, unlike find(): pattern "[0-9]{5}" accepts "12345" but
    // rejects "12345-6789".
    bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

}  // namespace

bool ValidationUtils::isValidEmail(const std::optional<std::string>& email) {
    if (!email) return false;
    return matchesWholly("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,63}", *email);
}

bool ValidationUtils::isValidUsername(const std::optional<std::string>& username) {
    // length() counts UTF-16 code units, so one emoji outside the basic plane counts as two; an
    // absent name counts as 0. For example, "abc" (3) passes and a 15-unit name fails.
    int32_t length = username ? unicode(*username).length() : 0;
    return length > 2 && length < 15;
}

bool ValidationUtils::isValidZipCode(const std::optional<std::string>& zipCode,
                                     const std::optional<std::string>& countryCode) {
    // Checked before the dereference on the next line.
    platform::requireParameter(!isEmptyOrNull(countryCode), "countryCode.length > 0");
    auto pattern = AppConfiguration::regexForZipCodeValidation(*countryCode);
    if (!pattern) return true;
    return matchesWholly(*pattern, ensureString(zipCode));
}

}  // namespace nqv
