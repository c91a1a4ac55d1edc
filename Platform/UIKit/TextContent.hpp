#pragma once
// What a view that shows text holds and how it lays that text out: a plain or an attributed text,
// the font, colour and alignment for characters without attributes of their own, line breaking
// and the number of lines. Labels, text views and text fields each own one; it lays the text out
// at a width, measures it rounded up to the screen's pixels, and takes the text properties of a
// style. A plain value, owned by its view; main thread only, as views are.

#include <algorithm>
#include <optional>
#include <string>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Stylesheet.hpp"
#include "Platform/UIKit/TextLayout.hpp"

namespace platform::ui {

class TextContent {
public:
    // Whether setting the font or colour also restyles every character of an attributed text
    // (as a label does) or leaves its runs as they are (as a text view does).
    enum class AttributedRestyling { Restyle, KeepRuns };

    TextContent(Font defaultFont, LineBreakMode lineBreakMode, int numberOfLines,
                AttributedRestyling restyling = AttributedRestyling::KeepRuns);

    // The attributed text's characters when one is set.
    std::string text() const;
    // Replaces an attributed text.
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);
    // What is laid out: the attributed text, else the plain text.
    AttributedString displayedText() const;
    bool isEmpty() const { return text().empty(); }

    const Font& font() const { return font_; }
    // None gives the default font.
    void setFont(std::optional<Font> font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
    // 0: any number.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { numberOfLines_ = std::max(0, lines); }

    // The layout settings at a line width (0 or less, or infinite: no wrapping).
    TextLayoutOptions layoutOptions(double width, double fontScale = 1) const;
    TextLayout layout(double width, double fontScale = 1) const;
    // The displayed text's size at a line width, rounded up to pixels; zero when there is no text.
    Size measure(double width) const;

    // Takes a style's font family and size, colour and alignment; true when the font changed.
    bool applyStyle(const StyleDeclarations& style);
    // The part of a style the view itself takes: all but the text colour (a view's colour
    // declaration colours its text, not its background).
    static StyleDeclarations viewPartOfStyle(StyleDeclarations style);

private:
    std::string text_;
    std::optional<AttributedString> attributedText_;
    Font defaultFont_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    LineBreakMode lineBreakMode_;
    int numberOfLines_;
    AttributedRestyling restyling_;
};

// Rounds a length up to the main screen's pixel grid.
double ceilToPixel(double value);

}  // namespace platform::ui
