#include "Platform/UIKit/Button.hpp"

#include <fmt/format.h>

#include "Platform/UIKit/Stylesheet.hpp"

namespace platform::ui {

Button::Button() : Button(Rect()) {}

Button::Button(const Rect& frame) : Control(frame), titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setHidden(true);
    titleColors_[ControlState::kNormal] = Color::whiteColor();
    titleLabel_->setTextColor(Color::whiteColor());
    addSubview(titleLabel_);
}

template <typename T>
std::optional<T> Button::forState(const std::map<unsigned, T>& table, unsigned state) {
    auto found = table.find(state);
    if (found == table.end() && (state & ControlState::kSelected)) found = table.find(ControlState::kSelected);
    if (found == table.end()) found = table.find(ControlState::kNormal);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    if (title) {
        titles_[state] = *title;
    } else {
        titles_.erase(state);
    }
    updateTitle();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return forState(titles_, state); }

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    if (title) {
        attributedTitles_[state] = *title;
    } else {
        attributedTitles_.erase(state);
    }
    updateTitle();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    return forState(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    if (color) {
        titleColors_[state] = *color;
    } else {
        titleColors_.erase(state);
    }
    updateTitle();
}

Color Button::titleColorForState(unsigned state) const { return forState(titleColors_, state).value_or(Color::whiteColor()); }

std::string Button::currentTitle() const { return titleLabel_->text(); }

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentEdgeInsets_ = insets;
    invalidateIntrinsicContentSize();
}

void Button::stateDidChange() { updateTitle(); }

void Button::updateTitle() {
    unsigned current = state();
    titleLabel_->setTextColor(titleColorForState(current));
    if (auto attributed = attributedTitleForState(current)) {
        titleLabel_->setAttributedText(*attributed);
    } else {
        titleLabel_->setText(titleForState(current).value_or(""));
    }
    titleLabel_->setHidden(titleLabel_->text().empty());
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size Button::intrinsicContentSize() const {
    Size title = titleLabel_->intrinsicContentSize();
    return {title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
            std::max(title.height, titleLabel_->font().lineHeight()) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

Size Button::sizeThatFits(Size) const { return intrinsicContentSize(); }

void Button::layoutSubviews() {
    Control::layoutSubviews();
    Rect content = insetRect(Rect({0, 0}, bounds().size), contentEdgeInsets_);
    Size title = titleLabel_->intrinsicContentSize();
    double width = std::min(title.width, std::max(0.0, content.size.width));
    double height = std::min(title.height, std::max(0.0, content.size.height));
    titleLabel_->setFrame(Rect(content.midX() - width / 2, content.midY() - height / 2, width, height));
}

double Button::firstBaselineOffsetFromTop() const {
    Rect content = insetRect(Rect({0, 0}, bounds().size), contentEdgeInsets_);
    double titleHeight = titleLabel_->intrinsicContentSize().height;
    double top = bounds().size.height > 0 ? content.midY() - titleHeight / 2 : contentEdgeInsets_.top;
    return top + titleLabel_->firstBaselineOffsetFromTop();
}

double Button::lastBaselineOffsetFromBottom() const {
    return contentEdgeInsets_.bottom + titleLabel_->lastBaselineOffsetFromBottom();
}

void Button::applyStyle(const StyleDeclarations& style) {
    StyleDeclarations rest = style;
    rest.color.reset();
    rest.textAlignment.reset();
    Control::applyStyle(rest);
    if (style.fontFamily || style.fontSize) {
        const Font& current = titleLabel_->font();
        titleLabel_->setFont(
            Font::named(style.fontFamily.value_or(current.fontName()), style.fontSize.value_or(current.pointSize())));
        invalidateIntrinsicContentSize();
    }
    if (style.color) setTitleColor(style.color, ControlState::kNormal);
}

void Button::describeFields(std::vector<std::string>& fields) const {
    fields.push_back(fmt::format("title=\"{}\"", currentTitle()));
    if (!isEnabled()) fields.push_back("disabled");
    if (isSelected()) fields.push_back("selected");
}

}  // namespace platform::ui
