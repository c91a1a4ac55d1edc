/*
 * A single-line text field. Text is edited by code point, and each change goes through
 * replaceCharacters so the delegate can veto it. Editing begins and ends with the delegate's
 * consent and with first-responder status. The field draws its text, or the placeholder when
 * empty, vertically centred after a left inset, and masks secure text with one bullet per code
 * point.
 */
#include "Platform/UIKit/TextField.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/UIKit/Stylesheet.hpp"
#include "Platform/UIKit/TextLayout.hpp"

namespace platform::ui {

namespace {
constexpr char32_t kSecureBullet = 0x2022;
}

TextField::TextField() : TextField(Rect()) {}
TextField::TextField(const Rect& frame) : View(frame) {}

void TextField::setText(std::string text) {
    text_.set(std::move(text));
    invalidateIntrinsicContentSize();
}

void TextField::setFont(std::optional<Font> font) {
    content_.setFont(std::move(font));
    invalidateIntrinsicContentSize();
}

bool TextField::replaceCharacters(TextRange range, const std::string& replacement) {
    if (!enabled_) return false;
    std::u32string characters = decodeUTF8(text_.value());
    // The range is clamped to the text in code points. In a three-character text, location 5 and
    // length 2 become location 3 and length 0, an insertion at the end.
    range.location = std::min(range.location, characters.size());
    range.length = std::min(range.length, characters.size() - range.location);
    if (auto listener = delegate_.lock()) {
        // The delegate sees the clamped range; a veto leaves the text unchanged and returns false.
        if (!listener->shouldChangeCharacters(*this, range, replacement)) return false;
    }
    characters.replace(range.location, range.length, decodeUTF8(replacement));
    setText(encodeUTF8(characters));
    return true;
}

bool TextField::insertText(const std::string& text) {
    return replaceCharacters({decodeUTF8(text_.value()).size(), 0}, text);
}

bool TextField::deleteBackward() {
    std::size_t length = decodeUTF8(text_.value()).size();
    if (length == 0) return false;
    // Removes the last code point; with empty text it returns false without asking the delegate.
    return replaceCharacters({length - 1, 1}, "");
}

bool TextField::pressReturn() {
    auto listener = delegate_.lock();
    // With no delegate, return is accepted.
    return listener ? listener->textFieldShouldReturn(*this) : true;
}

bool TextField::beginEditing() {
    if (editing_) return true;
    auto listener = delegate_.lock();
    if (listener && !listener->textFieldShouldBeginEditing(*this)) return false;
    // editing_ is set only after first-responder status is gained, so a refusal leaves the field
    // not editing.
    if (!View::becomeFirstResponder()) return false;
    editing_ = true;
    if (listener) listener->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::endEditing() {
    if (!editing_) return true;
    // editing_ is cleared before resigning, and the delegate is told whatever resigning returns.
    editing_ = false;
    View::resignFirstResponder();
    if (auto listener = delegate_.lock()) listener->textFieldDidEndEditing(*this);
    return true;
}

Size TextField::intrinsicContentSize() const {
    const std::string& shown = text_.value().empty() ? placeholder_ : text_.value();
    // The width is the inset plus the shown string's width; the height is one line of the font.
    return {ceilToPixel(leftTextInset_ + font().widthOfText(shown)), ceilToPixel(font().lineHeight())};
}

void TextField::drawContent(GraphicsContext& context) const {
    bool placeholder = text_.value().empty();
    std::string shown = placeholder ? placeholder_ : text_.value();
    if (shown.empty()) return;
    // The placeholder is never masked; secure text shows one bullet per code point.
    if (secure_ && !placeholder) shown = encodeUTF8(std::u32string(decodeUTF8(shown).size(), kSecureBullet));
    TextLayoutOptions options = content_.layoutOptions(bounds().size.width);
    // Laid out at the field's width as it is, even an empty one.
    options.width = std::max(0.0, bounds().size.width - leftTextInset_);
    // The placeholder uses placeholderColor_, or a fixed fallback colour when none is set.
    if (placeholder) options.color = placeholderColor_.value_or(Color::white(0.7));
    TextLayout layout = TextLayout::make(AttributedString(shown), options);
    double y = (bounds().size.height - layout.size().height) / 2;
    context.drawText(layout, {leftTextInset_, y});
}

void TextField::applyStyle(const StyleDeclarations& style) {
    // The view takes the style without its colour, and the text takes the colour instead; only a
    // font change alters the intrinsic size.
    View::applyStyle(TextContent::viewPartOfStyle(style));
    if (content_.applyStyle(style)) invalidateIntrinsicContentSize();
}

void TextField::describeFields(std::vector<std::string>& fields) const {
    // Secure text is described as one asterisk per code point, never by its characters.
    fields.push_back(fmt::format("text=\"{}\"", secure_ ? std::string(decodeUTF8(text_.value()).size(), '*') : text_.value()));
    if (!placeholder_.empty()) fields.push_back(fmt::format("placeholder=\"{}\"", placeholder_));
}

}  // namespace platform::ui
