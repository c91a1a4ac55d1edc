/*
 * Text helpers built on ICU: each function reads its UTF-8 input into a UTF-16 ICU string and,
 * where it returns text, converts the result back to UTF-8. stringForComparison folds case, then
 * strips marks by decomposing to NFD, dropping non-spacing marks and recomposing to NFC, then
 * drops one leading "the " and trims. contains compares both texts in NFD, so a precomposed letter
 * and its decomposed spelling meet. No state is kept between calls.
 */
#include "Categories/NSString+Additions.hpp"

#include <cstring>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace nqv {
namespace {

// Returns ICU's shared NFD or NFC instance, or null if ICU reports an error fetching it; the
// caller must not delete it.
const icu::Normalizer2* normalizer(bool decomposed) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance =
        decomposed ? icu::Normalizer2::getNFDInstance(status) : icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? instance : nullptr;
}

// On a missing normalizer or a failed normalization the input comes back unchanged, so callers
// always get some text.
icu::UnicodeString normalized(const icu::UnicodeString& text, bool decomposed) {
    const icu::Normalizer2* form = normalizer(decomposed);
    if (!form) return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = form->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

bool isTrimmedSpace(UChar32 character) {
    // Only tabs and the Unicode space separators (category Zs) count, so newlines and line or
    // paragraph separators survive the trim.
    return character == '\t' || u_charType(character) == U_SPACE_SEPARATOR;
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace

std::string stringForComparison(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));

    // Case folding follows the locale only where the locale has its own rules for "I".
    const char* language = icu::Locale::getDefault().getLanguage();
    uint32_t options =
        (std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I
                                                                               : U_FOLD_CASE_DEFAULT;
    unicode.foldCase(options);

    // Diacritics: decompose, drop the non-spacing marks, recompose what is left.
    icu::UnicodeString decomposed = normalized(unicode, true);
    icu::UnicodeString bare;
    // Steps by code point, not code unit, so a surrogate pair is read and appended whole; for
    // example, "é" decomposes to "e" followed by U+0301, and only "e" is kept.
    for (int32_t index = 0; index < decomposed.length();) {
        UChar32 character = decomposed.char32At(index);
        if (u_charType(character) != U_NON_SPACING_MARK) bare.append(character);
        index += U16_LENGTH(character);
    }
    icu::UnicodeString folded = normalized(bare, false);

    // Runs after folding, so "The " and "THE " are dropped too; it runs before trimming, so " the
    // x" keeps its "the".
    if (folded.startsWith(icu::UnicodeString(u"the "))) folded.remove(0, 4);

    int32_t start = 0;
    int32_t end = folded.length();
    while (start < end && isTrimmedSpace(folded.char32At(start))) start += U16_LENGTH(folded.char32At(start));
    while (end > start) {
        UChar32 last = folded.char32At(end - 1);
        if (!isTrimmedSpace(last)) break;
        end -= U16_LENGTH(last);
    }
    return toUTF8(folded.tempSubStringBetween(start, end));
}

bool contains(std::string_view text, std::string_view other) {
    // An empty needle, or one that normalizes to nothing below, is reported as not found.
    if (other.empty()) return false;
    auto haystack = normalized(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), true);
    auto needle = normalized(
        icu::UnicodeString::fromUTF8(icu::StringPiece(other.data(), static_cast<int32_t>(other.size()))), true);
    if (needle.isEmpty()) return false;
    // A rejected match restarts one unit later, so overlapping candidates are still tried; when
    // the needle is longer than the haystack the bound is negative and the loop never runs.
    for (int32_t from = 0; from <= haystack.length() - needle.length();) {
        int32_t found = haystack.indexOf(needle, from);
        if (found < 0) return false;
        int32_t end = found + needle.length();
        // A match must not end between a letter and its combining marks, nor begin on a mark.
        bool splitsAfter = end < haystack.length() && u_getCombiningClass(haystack.char32At(end)) != 0;
        bool splitsBefore = u_getCombiningClass(needle.char32At(0)) != 0 && found > 0;
        if (!splitsAfter && !splitsBefore) return true;
        from = found + 1;
    }
    return false;
}

bool isEmptyOrNull(const std::optional<std::string>& text) { return !text || text->empty(); }

std::string ensureString(const std::optional<std::string>& text) { return text ? *text : std::string(); }

}  // namespace nqv
