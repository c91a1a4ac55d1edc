#pragma once
// Lays attributed text out in lines: measuring for labels, text views and fields, and glyph
// positions for the renderer. Greedy line breaking at spaces (or at any character), explicit
// line breaks at "\n", a line limit with truncation by an ellipsis, alignment, kern, line
// spacing and minimum/maximum line height. Widths come from the registered fonts' advances, so
// what is measured is what is drawn. Pure function of its inputs; any thread.

#include <cstdint>
#include <limits>
#include <vector>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Geometry.hpp"

namespace platform::ui {

struct TextLayoutOptions {
    Font font = Font::defaultLabelFont();   // for characters without a font attribute
    Color color = Color::black();           // for characters without a colour attribute
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    double width = std::numeric_limits<double>::infinity();  // the line width; infinite: no wrapping
    int numberOfLines = 0;                   // 0: no limit
    double fontScale = 1;                    // every font is drawn at this fraction of its size
};

struct LaidOutGlyph {
    char32_t character = 0;
    std::uint32_t glyph = 0;
    double x = 0;        // from the start of the line
    double advance = 0;  // including kern
    Font font = Font::defaultLabelFont();
    Color color;
    std::size_t characterIndex = 0;  // in the text; the ellipsis takes the index of the character it replaces
};

struct LaidOutLine {
    double x = 0;         // alignment offset
    double top = 0;
    double height = 0;
    double baseline = 0;  // from the top of the text
    double width = 0;     // without trailing spaces
    bool isTruncated = false;
    TextRange range;
    std::vector<LaidOutGlyph> glyphs;
};

class TextLayout {
public:
    const std::vector<LaidOutLine>& lines() const { return lines_; }
    // The size the text uses (longest line, all lines).
    Size size() const { return size_; }
    double firstBaseline() const { return lines_.empty() ? 0 : lines_.front().baseline; }
    double lastBaseline() const { return lines_.empty() ? 0 : lines_.back().baseline; }
    bool isTruncated() const;
    // The box of the characters of a range, as the union of their glyph boxes; null when none shown.
    Rect rectForRange(TextRange range) const;

    static TextLayout make(const AttributedString& text, const TextLayoutOptions& options);

private:
    std::vector<LaidOutLine> lines_;
    Size size_;
};

// The size of a string on one line in a font (each paragraph on its own line), unrounded.
Size sizeOfText(std::string_view text, const Font& font);
// The box attributed text takes when wrapped at `size.width` (0 or infinite: no wrapping); the
// height is not limited by `size.height`. Unrounded, as the platform returns it.
Rect boundingRectOfText(const AttributedString& text, Size size, const Font& defaultFont = Font::defaultLabelFont());

}  // namespace platform::ui
