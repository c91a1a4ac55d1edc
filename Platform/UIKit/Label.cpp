/*
 * Implements the label on top of TextContent, which holds the text and its settings and does the
 * measuring and layout. Setters that can change the text's size go through textDidChange. Every
 * measurement chooses a wrap width: infinity for one line, otherwise the preferred or given width.
 */
#include "Platform/UIKit/Label.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "Platform/UIKit/Stylesheet.hpp"

namespace platform::ui {

namespace {
constexpr double kUnlimited = std::numeric_limits<double>::infinity();
}  // namespace

Label::Label() : Label(Rect()) {}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text) {
    content_.setText(std::move(text));
    textDidChange();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    content_.setAttributedText(std::move(text));
    textDidChange();
}

void Label::setFont(std::optional<Font> font) {
    content_.setFont(std::move(font));
    textDidChange();
}

void Label::setNumberOfLines(int lines) {
    content_.setNumberOfLines(lines);
    textDidChange();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    content_.setLineBreakMode(mode);
    textDidChange();
}

// The factor is clamped to 0–1; it changes no measurement, so nothing is invalidated.
void Label::setMinimumScaleFactor(double factor) { minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0); }

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSizeToFitWidth_ = adjusts; }

void Label::setPreferredMaxLayoutWidth(double width) {
    preferredMaxLayoutWidth_ = std::max(0.0, width);
    textDidChange();
}

void Label::textDidChange() {
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size Label::intrinsicContentSize() const {
    // Single-line labels are measured unwrapped. Multi-line labels wrap at preferredMaxLayoutWidth
    // when it is positive and are otherwise unwrapped too.
    double width = numberOfLines() != 1 && preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : kUnlimited;
    return content_.measure(width);
}

bool Label::hasWidthDependentIntrinsicHeight() const {
    // True only when layout must supply the width: the label is multi-line, has no preferred width
    // and holds some text.
    return numberOfLines() != 1 && preferredMaxLayoutWidth_ <= 0 && !content_.isEmpty();
}

Size Label::intrinsicContentSizeForWidth(double width) const {
    // A width that is NaN or not positive falls back to the width-independent size.
    if (!hasWidthDependentIntrinsicHeight() || std::isnan(width) || width <= 0) return intrinsicContentSize();
    return content_.measure(width);
}

Size Label::sizeThatFits(Size size) const {
    return content_.measure(numberOfLines() != 1 && size.width > 0 ? size.width : kUnlimited);
}

double Label::firstBaselineOffsetFromTop() const {
    // An empty label measures a single space, so it still reports the baseline of one line in its
    // font.
    auto text = content_.isEmpty() ? AttributedString(" ") : content_.displayedText();
    return TextLayout::make(text, content_.layoutOptions(kUnlimited)).firstBaseline();
}

double Label::lastBaselineOffsetFromBottom() const {
    double width = bounds().size.width > 0 && numberOfLines() != 1 ? bounds().size.width : kUnlimited;
    auto text = content_.isEmpty() ? AttributedString(" ") : content_.displayedText();
    auto layout = TextLayout::make(text, content_.layoutOptions(width));
    return layout.size().height - layout.lastBaseline();
}

Rect Label::textRectForBounds(const Rect& bounds, int lines) const {
    if (content_.isEmpty()) return Rect(bounds.origin, {0, 0});
    TextLayoutOptions settings = content_.layoutOptions(bounds.size.width);
    settings.numberOfLines = lines;
    Size size = TextLayout::make(content_.displayedText(), settings).size();
    // The size is rounded up to whole pixels but never exceeds the bounds.
    return Rect(bounds.origin, {std::min(ceilToPixel(size.width), bounds.size.width),
                                std::min(ceilToPixel(size.height), bounds.size.height)});
}

double Label::fontScaleForWidth(double width) const {
    // Only a single-line label with shrinking on, a positive minimum and a positive width shrinks;
    // !(width > 0) also rejects NaN.
    if (!adjustsFontSizeToFitWidth_ || minimumScaleFactor_ <= 0 || numberOfLines() != 1 || !(width > 0)) return 1;
    double natural = content_.layout(kUnlimited).size().width;
    if (natural <= width) return 1;
    // A natural width of 200 in a 150-wide box gives 0.75 shaved to about 0.7499; with a minimum
    // of 0.8, the result stops at 0.8.
    return std::max(minimumScaleFactor_, width / natural * 0.9999);
}

TextLayout Label::layoutForWidth(double width) const { return content_.layout(width, fontScaleForWidth(width)); }

void Label::drawTextInRect(GraphicsContext& context, const Rect& rect) const {
    if (content_.isEmpty()) return;
    TextLayout layout = layoutForWidth(rect.size.width);
    // A 20-high layout in a 40-high rect starts 10 down; taller text starts at the top and runs
    // past the bottom.
    double y = rect.origin.y + std::max(0.0, (rect.size.height - layout.size().height) / 2);
    context.drawText(layout, {rect.origin.x, y});
}

void Label::drawContent(GraphicsContext& context) const { drawTextInRect(context, Rect({0, 0}, bounds().size)); }

void Label::applyStyle(const StyleDeclarations& style) {
    View::applyStyle(TextContent::viewPartOfStyle(style));
    // View-level declarations go to View, and the label is re-measured only when TextContent
    // reports a change.
    if (content_.applyStyle(style)) textDidChange();
}

void Label::describeFields(std::vector<std::string>& fields) const {
    fields.push_back(fmt::format("text=\"{}\"", text()));
    fields.push_back(fmt::format("font=\"{} {:g}\"", font().fontName(), font().pointSize()));
}

}  // namespace platform::ui
