#include "Platform/UIKit/Label.hpp"

#include <cmath>

#include <fmt/format.h>

#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/Stylesheet.hpp"

namespace platform::ui {

double ceilToPixel(double value) {
    double scale = Screen::main().scale();
    if (!(scale > 0)) scale = 1;
    return std::ceil(value * scale - 1e-6) / scale;
}

Label::Label() : Label(Rect()) {}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

std::string Label::text() const { return attributedText_ ? attributedText_->string() : text_; }

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    textDidChange();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->string() : std::string();
    textDidChange();
}

void Label::setFont(std::optional<Font> font) {
    font_ = font ? *font : Font::defaultLabelFont();
    if (attributedText_) {
        TextAttributes attributes;
        attributes.font = font_;
        attributedText_->addAttributes(attributes, {0, attributedText_->length()});
    }
    textDidChange();
}

void Label::setTextColor(const Color& color) {
    textColor_ = color;
    if (attributedText_) {
        TextAttributes attributes;
        attributes.foregroundColor = color;
        attributedText_->addAttributes(attributes, {0, attributedText_->length()});
    }
}

void Label::setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    textDidChange();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    textDidChange();
}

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

AttributedString Label::displayedText() const { return attributedText_ ? *attributedText_ : AttributedString(text_); }

TextLayoutOptions Label::options(double width, double fontScale) const {
    TextLayoutOptions options;
    options.font = font_;
    options.color = textColor_;
    options.alignment = alignment_;
    options.lineBreakMode = lineBreakMode_;
    options.width = width > 0 ? width : std::numeric_limits<double>::infinity();
    options.numberOfLines = numberOfLines_;
    options.fontScale = fontScale;
    return options;
}

Size Label::measure(double width) const {
    if (text().empty()) return {0, 0};
    Size size = TextLayout::make(displayedText(), options(width)).size();
    return {ceilToPixel(size.width), ceilToPixel(size.height)};
}

Size Label::intrinsicContentSize() const {
    double width = numberOfLines_ != 1 && preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_
                                                                        : std::numeric_limits<double>::infinity();
    return measure(width);
}

bool Label::hasWidthDependentIntrinsicHeight() const {
    return numberOfLines_ != 1 && preferredMaxLayoutWidth_ <= 0 && !text().empty();
}

Size Label::intrinsicContentSizeForWidth(double width) const {
    if (!hasWidthDependentIntrinsicHeight() || std::isnan(width) || width <= 0) return intrinsicContentSize();
    return measure(width);
}

Size Label::sizeThatFits(Size size) const {
    return measure(numberOfLines_ != 1 && size.width > 0 ? size.width : std::numeric_limits<double>::infinity());
}

double Label::firstBaselineOffsetFromTop() const {
    auto layout = TextLayout::make(text().empty() ? AttributedString(" ") : displayedText(),
                                   options(std::numeric_limits<double>::infinity()));
    return layout.firstBaseline();
}

double Label::lastBaselineOffsetFromBottom() const {
    double width = bounds().size.width > 0 && numberOfLines_ != 1 ? bounds().size.width
                                                                   : std::numeric_limits<double>::infinity();
    auto layout = TextLayout::make(text().empty() ? AttributedString(" ") : displayedText(), options(width));
    return layout.size().height - layout.lastBaseline();
}

Rect Label::textRectForBounds(const Rect& bounds, int lines) const {
    if (text().empty()) return Rect(bounds.origin, {0, 0});
    TextLayoutOptions settings = options(bounds.size.width);
    settings.numberOfLines = lines;
    Size size = TextLayout::make(displayedText(), settings).size();
    return Rect(bounds.origin, {std::min(ceilToPixel(size.width), bounds.size.width),
                                std::min(ceilToPixel(size.height), bounds.size.height)});
}

double Label::fontScaleForWidth(double width) const {
    if (!adjustsFontSizeToFitWidth_ || minimumScaleFactor_ <= 0 || numberOfLines_ != 1 || !(width > 0)) return 1;
    double natural = TextLayout::make(displayedText(), options(std::numeric_limits<double>::infinity())).size().width;
    if (natural <= width) return 1;
    return std::max(minimumScaleFactor_, width / natural * 0.9999);
}

TextLayout Label::layoutForWidth(double width) const {
    return TextLayout::make(displayedText(), options(width, fontScaleForWidth(width)));
}

void Label::drawTextInRect(GraphicsContext& context, const Rect& rect) const {
    if (text().empty()) return;
    TextLayout layout = layoutForWidth(rect.size.width);
    double y = rect.origin.y + std::max(0.0, (rect.size.height - layout.size().height) / 2);
    context.drawText(layout, {rect.origin.x, y});
}

void Label::drawContent(GraphicsContext& context) const { drawTextInRect(context, Rect({0, 0}, bounds().size)); }

void Label::applyStyle(const StyleDeclarations& style) {
    StyleDeclarations rest = style;
    rest.color.reset();
    View::applyStyle(rest);
    if (style.fontFamily || style.fontSize) {
        setFont(Font::named(style.fontFamily.value_or(font_.fontName()), style.fontSize.value_or(font_.pointSize())));
    }
    if (style.color) setTextColor(*style.color);
    if (style.textAlignment) setTextAlignment(*style.textAlignment);
}

void Label::describeFields(std::vector<std::string>& fields) const {
    fields.push_back(fmt::format("text=\"{}\"", text()));
    fields.push_back(fmt::format("font=\"{} {:g}\"", font_.fontName(), font_.pointSize()));
}

}  // namespace platform::ui
