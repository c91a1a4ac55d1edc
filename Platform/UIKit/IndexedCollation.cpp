/*
 * Builds the English A-to-Z collation once and sorts texts into its sections by their first
 * letter.
 */
#include "Platform/UIKit/IndexedCollation.hpp"

#include <algorithm>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace platform::ui {

IndexedCollation::IndexedCollation() {
    // This gives 27 titles: sections 0 to 25 are the letters and section 26 is "#".
    for (char letter = 'A'; letter <= 'Z'; ++letter) sectionTitles_.emplace_back(1, letter);
    sectionTitles_.emplace_back("#");
}

const IndexedCollation& IndexedCollation::current() {
    static const IndexedCollation collation;
    return collation;
}

long IndexedCollation::sectionForSectionIndexTitleAtIndex(long index) const {
    // An index of −3 gives section 0, and an index of 40 gives section 26.
    return std::clamp(index, 0L, static_cast<long>(sectionTitles_.size()) - 1);
}

long IndexedCollation::sectionForString(const std::string& text) const {
    long other = static_cast<long>(sectionTitles_.size()) - 1;
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposer = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || !decomposer) return other;
    // Decomposition splits an accented letter into its base letter and combining marks, so "É"
    // yields E and section 4.
    icu::UnicodeString decomposed = decomposer->normalize(unicode, status);
    // A normalizer failure or an empty text falls into "#".
    if (U_FAILURE(status) || decomposed.isEmpty()) return other;
    UChar32 first = decomposed.char32At(0);
    first = u_toupper(first);
    if (first >= 'A' && first <= 'Z') return static_cast<long>(first - 'A');
    return other;
}

}  // namespace platform::ui
