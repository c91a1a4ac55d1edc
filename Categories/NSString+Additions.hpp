#pragma once
// Text helpers: the sort key of titles, substring search, and absent-or-empty checks. Texts are
// UTF-8. Stateless; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace nqv {

// The sort key of a title: case- and diacritic-folded with the current locale ("Émile" gives
// "emile"), a leading "the " dropped once, then blanks, tabs and other space separators trimmed
// from both ends (line ends are kept). Widths are not folded.
std::string stringForComparison(std::string_view text);

// True when `other` occurs in `text`: case- and diacritic-sensitive; a precomposed letter and the
// same letter with a combining mark match each other; a match never splits a letter from its marks.
// The empty text is never found.
bool contains(std::string_view text, std::string_view other);

// True for an absent text and for the empty text ("" only; blanks are not empty).
bool isEmptyOrNull(const std::optional<std::string>& text);
// The text, or the empty text when absent.
std::string ensureString(const std::optional<std::string>& text);

}  // namespace nqv
