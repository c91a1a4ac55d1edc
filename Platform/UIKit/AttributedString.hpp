#pragma once
// Text with attributes on ranges: font, foreground colour, kern and paragraph style. Ranges
// count Unicode code points. `addAttributes` merges the given attributes over what a range has;
// `setAttributes` replaces everything the range had. Plain value; any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/Font.hpp"

namespace platform::ui {

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// Numbered as the platform numbers them: 0 wraps at words.
enum class LineBreakMode { WordWrap = 0, CharWrap = 1, Clip = 2, TruncateHead = 3, TruncateTail = 4, TruncateMiddle = 5 };

struct ParagraphStyle {
    double lineSpacing = 0;        // extra space between lines
    double minimumLineHeight = 0;  // 0: none
    double maximumLineHeight = 0;  // 0: none
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    bool operator==(const ParagraphStyle&) const = default;
};

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<double> kern;
    std::optional<ParagraphStyle> paragraphStyle;

    // These attributes with every attribute that `other` sets taken from it.
    TextAttributes mergedWith(const TextAttributes& other) const;
    bool isEmpty() const { return !font && !foregroundColor && !kern && !paragraphStyle; }
    bool operator==(const TextAttributes&) const = default;
};

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string_view text, const TextAttributes& attributes = {});

    std::string string() const;
    const std::u32string& characters() const { return characters_; }
    std::size_t length() const { return characters_.size(); }
    bool isEmpty() const { return characters_.empty(); }

    void append(const AttributedString& other);
    void append(std::string_view text, const TextAttributes& attributes = {});
    // Ranges outside the text are clipped to it.
    void addAttributes(const TextAttributes& attributes, TextRange range);
    void setAttributes(const TextAttributes& attributes, TextRange range);

    // The attributes at a character; an index past the end gives none.
    TextAttributes attributesAt(std::size_t index, TextRange* effectiveRange = nullptr) const;
    // Maximal runs of equal attributes, in order.
    std::vector<Run> runs() const;
    const std::vector<TextAttributes>& characterAttributes() const { return attributes_; }

    bool operator==(const AttributedString&) const = default;

private:
    TextRange clipped(TextRange range) const;

    std::u32string characters_;
    std::vector<TextAttributes> attributes_;
};

}  // namespace platform::ui
