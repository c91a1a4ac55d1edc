/*
 * Lays out and draws read-only text through its TextContent, always at the view width less the
 * container inset and 5 points of fragment padding on each side. Setters that can change the
 * text's size go through textDidChange, which invalidates the intrinsic size and asks for layout.
 * Drawing, character rectangles and size fitting each lay the text out afresh with layoutForWidth.
 */
#include "Platform/UIKit/TextView.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "Platform/UIKit/Stylesheet.hpp"

namespace platform::ui {

TextView::TextView() : TextView(Rect()) {}
TextView::TextView(const Rect& frame) : View(frame) {}

void TextView::setText(std::string text) {
    content_.setText(std::move(text));
    textDidChange();
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
    content_.setAttributedText(std::move(text));
    textDidChange();
}

void TextView::setFont(std::optional<Font> font) {
    content_.setFont(std::move(font));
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

TextLayout TextView::layoutForWidth(double width) const {
    // The line is the view's width less the container inset and the fragment padding.
    double lineWidth = width - inset_.left - inset_.right - 2 * kLineFragmentPadding;
    return content_.layout(std::isfinite(width) ? lineWidth : std::numeric_limits<double>::infinity());
}

Rect TextView::rectForCharacterRange(TextRange range) const {
    Rect rect = layoutForWidth(bounds().size.width).rectForRange(range);
    if (rect.isNull()) return rect;
    // Moves the box from layout coordinates into the view's, by the same origin drawContent uses.
    return rect.offsetBy(inset_.left + kLineFragmentPadding, inset_.top);
}

Size TextView::sizeThatFits(Size size) const {
    // A width of 0 or less means unconstrained: the text is laid out unwrapped and the fitted
    // width is its widest line plus insets and padding; a given width comes back unchanged. Height
    // adds the top and bottom insets (8 each by default), and both values are rounded up to the
    // pixel grid.
    double width = size.width > 0 ? size.width : std::numeric_limits<double>::infinity();
    Size text = layoutForWidth(width).size();
    double fittedWidth = std::isfinite(width) ? size.width
                                              : text.width + inset_.left + inset_.right + 2 * kLineFragmentPadding;
    return {ceilToPixel(fittedWidth), ceilToPixel(text.height + inset_.top + inset_.bottom)};
}

Size TextView::intrinsicContentSize() const {
    // While scrolling, the view has no size of its own; otherwise its size is that of the
    // unwrapped text.
    if (scrollEnabled_) return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    return sizeThatFits({0, 0});
}

Size TextView::intrinsicContentSizeForWidth(double width) const {
    if (scrollEnabled_) return intrinsicContentSize();
    if (std::isnan(width) || width <= 0) return intrinsicContentSize();
    // Only the height depends on the width; a NaN or non-positive width falls back to the
    // unwrapped size.
    return {kNoIntrinsicMetric, sizeThatFits({width, 0}).height};
}

void TextView::drawContent(GraphicsContext& context) const {
    if (content_.isEmpty()) return;
    context.drawText(layoutForWidth(bounds().size.width), {inset_.left + kLineFragmentPadding, inset_.top});
}

void TextView::applyStyle(const StyleDeclarations& style) {
    View::applyStyle(TextContent::viewPartOfStyle(style));
    // Relayout is needed only when the content reports that a declaration changed it.
    if (content_.applyStyle(style)) textDidChange();
}

void TextView::describeFields(std::vector<std::string>& fields) const {
    fields.push_back(fmt::format("text=\"{}\"", text()));
}

}  // namespace platform::ui
