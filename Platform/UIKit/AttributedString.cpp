/*
 * Keeps the text as decoded code points plus a parallel vector holding one TextAttributes per code
 * point, and each edit here keeps the two the same length. Ranges are clipped to the text before
 * use, attribute edits work character by character, and runs and effective ranges are found by
 * comparing neighbouring entries for equality, not from stored runs.
 */
#include "Platform/UIKit/AttributedString.hpp"

#include <algorithm>

namespace platform::ui {

// Later wins: each attribute that `other` sets replaces this one's, and unset ones keep their
// value; e.g. {font A, kern 1} merged with {kern 2} gives {font A, kern 2}.
TextAttributes TextAttributes::mergedWith(const TextAttributes& other) const {
    TextAttributes result = *this;
    if (other.font) result.font = other.font;
    if (other.foregroundColor) result.foregroundColor = other.foregroundColor;
    if (other.kern) result.kern = other.kern;
    if (other.paragraphStyle) result.paragraphStyle = other.paragraphStyle;
    return result;
}

// characters_ is declared before attributes_, so it is already decoded when its size is used to
// give one copy of the attributes per code point.
AttributedString::AttributedString(std::string_view text, const TextAttributes& attributes)
    : characters_(decodeUTF8(text)), attributes_(characters_.size(), attributes) {}

std::string AttributedString::string() const { return encodeUTF8(characters_); }

void AttributedString::append(const AttributedString& other) {
    characters_ += other.characters_;
    attributes_.insert(attributes_.end(), other.attributes_.begin(), other.attributes_.end());
}

void AttributedString::append(std::string_view text, const TextAttributes& attributes) {
    append(AttributedString(text, attributes));
}

// Location is clamped first so the subtraction cannot underflow; with length 5, {3, 10} becomes
// {3, 2} and {7, 1} becomes {5, 0}.
TextRange AttributedString::clipped(TextRange range) const {
    std::size_t location = std::min(range.location, characters_.size());
    std::size_t length = std::min(range.length, characters_.size() - location);
    return {location, length};
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    range = clipped(range);
    // Merged per character, so characters in the range keep any attribute the new set leaves
    // unset.
    for (std::size_t index = range.location; index < range.end(); ++index) {
        attributes_[index] = attributes_[index].mergedWith(attributes);
    }
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    range = clipped(range);
    std::fill(attributes_.begin() + static_cast<long>(range.location), attributes_.begin() + static_cast<long>(range.end()),
              attributes);
}

// The effective range grows outwards from index while neighbours compare equal, giving the longest
// run that contains it.
TextAttributes AttributedString::attributesAt(std::size_t index, TextRange* effectiveRange) const {
    if (index >= attributes_.size()) {
        if (effectiveRange) *effectiveRange = {index, 0};
        return {};
    }
    if (effectiveRange) {
        std::size_t start = index;
        while (start > 0 && attributes_[start - 1] == attributes_[index]) --start;
        std::size_t end = index + 1;
        while (end < attributes_.size() && attributes_[end] == attributes_[index]) ++end;
        *effectiveRange = {start, end - start};
    }
    return attributes_[index];
}

// One pass that lengthens the last run while attributes repeat; A A B gives {0,2} A and {2,1} B,
// and an empty string gives no runs.
std::vector<AttributedString::Run> AttributedString::runs() const {
    std::vector<Run> result;
    for (std::size_t index = 0; index < attributes_.size(); ++index) {
        if (!result.empty() && result.back().attributes == attributes_[index]) {
            ++result.back().range.length;
        } else {
            result.push_back({{index, 1}, attributes_[index]});
        }
    }
    return result;
}

}  // namespace platform::ui
