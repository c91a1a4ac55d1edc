#include "Platform/UIKit/TextView.hpp"

#include <cmath>

#include <fmt/format.h>

#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/Stylesheet.hpp"

namespace platform::ui {

TextView::TextView() : TextView(Rect()) {}
TextView::TextView(const Rect& frame) : View(frame) {}

std::string TextView::text() const { return attributedText_ ? attributedText_->string() : text_; }

void TextView::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    textDidChange();
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->string() : std::string();
    textDidChange();
}

void TextView::setFont(std::optional<Font> font) {
    font_ = font ? *font : Font::systemFont(12);
    textDidChange();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    inset_ = inset;
    textDidChange();
}

void TextView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    textDidChange();
}

void TextView::textDidChange() {
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

AttributedString TextView::displayedText() const { return attributedText_ ? *attributedText_ : AttributedString(text_); }

TextLayout TextView::layoutForWidth(double width) const {
    TextLayoutOptions options;
    options.font = font_;
    options.color = textColor_;
    options.alignment = alignment_;
    options.lineBreakMode = LineBreakMode::WordWrap;
    double lineWidth = width - inset_.left - inset_.right - 2 * kLineFragmentPadding;
    options.width = std::isfinite(width) && lineWidth > 0 ? lineWidth : std::numeric_limits<double>::infinity();
    return TextLayout::make(displayedText(), options);
}

Rect TextView::rectForCharacterRange(TextRange range) const {
    Rect rect = layoutForWidth(bounds().size.width).rectForRange(range);
    if (rect.isNull()) return rect;
    return rect.offsetBy(inset_.left + kLineFragmentPadding, inset_.top);
}

Size TextView::sizeThatFits(Size size) const {
    double width = size.width > 0 ? size.width : std::numeric_limits<double>::infinity();
    Size text = layoutForWidth(width).size();
    double fittedWidth = std::isfinite(width) ? size.width
                                              : text.width + inset_.left + inset_.right + 2 * kLineFragmentPadding;
    return {ceilToPixel(fittedWidth), ceilToPixel(text.height + inset_.top + inset_.bottom)};
}

Size TextView::intrinsicContentSize() const {
    if (scrollEnabled_) return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    return sizeThatFits({0, 0});
}

Size TextView::intrinsicContentSizeForWidth(double width) const {
    if (scrollEnabled_) return intrinsicContentSize();
    if (std::isnan(width) || width <= 0) return intrinsicContentSize();
    return {kNoIntrinsicMetric, sizeThatFits({width, 0}).height};
}

void TextView::drawContent(GraphicsContext& context) const {
    if (text().empty()) return;
    context.drawText(layoutForWidth(bounds().size.width), {inset_.left + kLineFragmentPadding, inset_.top});
}

void TextView::applyStyle(const StyleDeclarations& style) {
    StyleDeclarations rest = style;
    rest.color.reset();
    View::applyStyle(rest);
    if (style.fontFamily || style.fontSize) {
        setFont(Font::named(style.fontFamily.value_or(font_.fontName()), style.fontSize.value_or(font_.pointSize())));
    }
    if (style.color) setTextColor(*style.color);
    if (style.textAlignment) setTextAlignment(*style.textAlignment);
}

void TextView::describeFields(std::vector<std::string>& fields) const {
    fields.push_back(fmt::format("text=\"{}\"", text()));
}

}  // namespace platform::ui
