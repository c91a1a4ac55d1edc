/*
 * Holds a view's text, plain or attributed, together with the fallback styling and line settings,
 * and builds TextLayout options from them for layout and measurement. ceilToPixel rounds measured
 * sizes up to the main screen's pixel grid.
 */
#include "Platform/UIKit/TextContent.hpp"

#include <cmath>
#include <limits>

#include "Platform/UIKit/Device.hpp"

namespace platform::ui {

double ceilToPixel(double value) {
    double scale = Screen::main().scale();
    // A scale that is zero, negative or NaN counts as 1.
    if (!(scale > 0)) scale = 1;
    // The small tolerance keeps a value already on the grid from rising a pixel through rounding
    // error. At scale 2, 10.25 becomes 10.5, and 10.5 stays 10.5.
    return std::ceil(value * scale - 1e-6) / scale;
}

TextContent::TextContent(Font defaultFont, LineBreakMode lineBreakMode, int numberOfLines, AttributedRestyling restyling)
    : defaultFont_(defaultFont),
      font_(std::move(defaultFont)),
      lineBreakMode_(lineBreakMode),
      numberOfLines_(std::max(0, numberOfLines)),
      restyling_(restyling) {}

std::string TextContent::text() const { return attributedText_ ? attributedText_->string() : text_; }

void TextContent::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
}

void TextContent::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    // text_ mirrors the attributed text's characters so text() and the plain value agree; clearing
    // the attributed text also clears the plain text.
    text_ = attributedText_ ? attributedText_->string() : std::string();
}

AttributedString TextContent::displayedText() const {
    return attributedText_ ? *attributedText_ : AttributedString(text_);
}

void TextContent::setFont(std::optional<Font> font) {
    font_ = font ? *font : defaultFont_;
    // With Restyle, the new font is laid over every run across the whole string; KeepRuns leaves
    // the runs untouched.
    if (attributedText_ && restyling_ == AttributedRestyling::Restyle) {
        TextAttributes attributes;
        attributes.font = font_;
        attributedText_->addAttributes(attributes, {0, attributedText_->length()});
    }
}

void TextContent::setTextColor(const Color& color) {
    textColor_ = color;
    if (attributedText_ && restyling_ == AttributedRestyling::Restyle) {
        TextAttributes attributes;
        attributes.foregroundColor = color;
        attributedText_->addAttributes(attributes, {0, attributedText_->length()});
    }
}

TextLayoutOptions TextContent::layoutOptions(double width, double fontScale) const {
    TextLayoutOptions options;
    options.font = font_;
    options.color = textColor_;
    options.alignment = alignment_;
    options.lineBreakMode = lineBreakMode_;
    // A width of 0 or less means unlimited width, so the text is not wrapped.
    options.width = width > 0 ? width : std::numeric_limits<double>::infinity();
    options.numberOfLines = numberOfLines_;
    options.fontScale = fontScale;
    return options;
}

TextLayout TextContent::layout(double width, double fontScale) const {
    return TextLayout::make(displayedText(), layoutOptions(width, fontScale));
}

Size TextContent::measure(double width) const {
    // Empty text measures as zero without building a layout.
    if (isEmpty()) return {0, 0};
    Size size = layout(width).size();
    return {ceilToPixel(size.width), ceilToPixel(size.height)};
}

bool TextContent::applyStyle(const StyleDeclarations& style) {
    bool fontChanged = false;
    if (style.fontFamily || style.fontSize) {
        // A style giving only a size keeps the current family, and one giving only a family keeps
        // the current size. The colour goes through setTextColor, so it also restyles attributed
        // runs.
        setFont(Font::named(style.fontFamily.value_or(font_.fontName()), style.fontSize.value_or(font_.pointSize())));
        fontChanged = true;
    }
    if (style.color) setTextColor(*style.color);
    if (style.textAlignment) setTextAlignment(*style.textAlignment);
    return fontChanged;
}

StyleDeclarations TextContent::viewPartOfStyle(StyleDeclarations style) {
    style.color.reset();
    return style;
}

}  // namespace platform::ui
