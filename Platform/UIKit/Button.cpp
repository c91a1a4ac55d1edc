/*
 * A control whose look is chosen per control state from five tables (titles, attributed titles,
 * title colours, images, background images), each keyed by the full state bitmask. Lookups fall
 * back from the exact state to selected (when that bit is set) and then to normal. Each setter
 * stores a value, then refreshes the title label or the image views, invalidating the intrinsic
 * size and layout. Image views are created on first need, and layout and sizing take a text-only
 * path or an image-and-title path depending on showsImages.
 */
#include "Platform/UIKit/Button.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/UIKit/Stylesheet.hpp"

namespace platform::ui {

Button::Button() : Button(Rect()) {}

// The label starts hidden and only shows once a title resolves to non-empty text; the normal-state
// colour starts white.
Button::Button(const Rect& frame) : Control(frame), titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setHidden(true);
    titleColors_[ControlState::kNormal] = Color::whiteColor();
    titleLabel_->setTextColor(Color::whiteColor());
    addSubview(titleLabel_);
}

// Keys must match the whole bitmask; e.g. selected|highlighted with only a selected entry uses the
// selected value, and highlighted with only a normal entry uses the normal one.
template <typename T>
std::optional<T> Button::forState(const std::map<unsigned, T>& table, unsigned state) {
    auto found = table.find(state);
    if (found == table.end() && (state & ControlState::kSelected)) found = table.find(ControlState::kSelected);
    if (found == table.end()) found = table.find(ControlState::kNormal);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

template <typename T>
void Button::storeForState(std::map<unsigned, T>& table, std::optional<T> value, unsigned state) {
    if (value) {
        table[state] = std::move(*value);
    } else {
        table.erase(state);
    }
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    storeForState(titles_, std::move(title), state);
    updateTitle();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return forState(titles_, state); }

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    storeForState(attributedTitles_, std::move(title), state);
    updateTitle();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    return forState(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    storeForState(titleColors_, std::move(color), state);
    updateTitle();
}

// White only when even the normal entry has been erased.
Color Button::titleColorForState(unsigned state) const { return forState(titleColors_, state).value_or(Color::whiteColor()); }

std::string Button::currentTitle() const { return titleLabel_->text(); }

void Button::setImage(std::shared_ptr<const Image> image, unsigned state) {
    // A null image removes the state's entry instead of storing null.
    storeForState(images_, image ? std::optional(std::move(image)) : std::nullopt, state);
    updateImages();
}

std::shared_ptr<const Image> Button::imageForState(unsigned state) const {
    return forState(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, unsigned state) {
    storeForState(backgroundImages_, image ? std::optional(std::move(image)) : std::nullopt, state);
    updateImages();
}

std::shared_ptr<const Image> Button::backgroundImageForState(unsigned state) const {
    return forState(backgroundImages_, state).value_or(nullptr);
}

ImageView& Button::imageView() {
    makeImageViews();
    return *imageView_;
}

void Button::makeImageViews() {
    // imageView_ is set before updateImages runs, so that call returns here instead of creating
    // the views again.
    if (imageView_) return;
    imageView_ = std::make_shared<ImageView>();
    backgroundView_ = std::make_shared<ImageView>();
    backgroundView_->setContentMode(ContentMode::ScaleToFill);
    // The background goes in at index 0, below the title label; the image view goes on top.
    insertSubview(backgroundView_, 0);
    addSubview(imageView_);
    updateImages();
}

void Button::updateImages() {
    // Creates the views on first use, so even setImage(nullptr) brings them into being.
    makeImageViews();
    auto image = currentImage();
    auto background = currentBackgroundImage();
    imageView_->setImage(image);
    imageView_->setHidden(image == nullptr);
    backgroundView_->setImage(background);
    backgroundView_->setHidden(background == nullptr);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentEdgeInsets_ = insets;
    invalidateIntrinsicContentSize();
}

void Button::stateDidChange() {
    updateTitle();
    // Guarded so a state change alone does not create image views through updateImages.
    if (showsImages()) updateImages();
}

void Button::updateTitle() {
    unsigned current = state();
    titleLabel_->setTextColor(titleColorForState(current));
    // An attributed title for the resolved state takes priority over a plain one.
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
    // Image path: width is image + title + side insets, height the taller of the two plus top and
    // bottom; e.g. image 20×20, title 60×18, insets 4 each side gives 88×28. A background image
    // can only enlarge this.
    if (showsImages()) {
        Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
        auto image = currentImage();
        Size imageSize = image ? image->size() : Size{};
        Size size{imageSize.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
                  std::max(imageSize.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
        if (auto background = currentBackgroundImage()) {
            size.width = std::max(size.width, background->size().width);
            size.height = std::max(size.height, background->size().height);
        }
        return size;
    }
    Size title = titleLabel_->intrinsicContentSize();
    // The height is at least the font's line height, so an empty title still gives a line-tall
    // button.
    return {title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
            std::max(title.height, titleLabel_->font().lineHeight()) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

Size Button::sizeThatFits(Size) const { return intrinsicContentSize(); }

void Button::layoutSubviews() {
    Control::layoutSubviews();
    Rect area({0, 0}, bounds().size);
    Rect content = insetRect(area, contentEdgeInsets_);
    if (!showsImages()) {
        Size title = titleLabel_->intrinsicContentSize();
        // The title is centred and capped at the content size, with negative sizes clamped to 0.
        double width = std::min(title.width, std::max(0.0, content.size.width));
        double height = std::min(title.height, std::max(0.0, content.size.height));
        titleLabel_->setFrame(insetRect(Rect(content.midX() - width / 2, content.midY() - height / 2, width, height),
                                        titleEdgeInsets_));
        return;
    }
    backgroundView_->setFrame(area);
    auto image = currentImage();
    Size imageSize = image ? image->size() : Size{};
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
    // Image and title are centred as one block: content 0–100, image 20 and title 60 put the image
    // at 10–30 and the title at 30–90.
    double left = content.midX() - (imageSize.width + title.width) / 2;
    Rect imageFrame(left, content.midY() - imageSize.height / 2, imageSize.width, imageSize.height);
    imageView_->setFrame(insetRect(imageFrame, imageEdgeInsets_));
    Rect titleFrame(left + imageSize.width, content.midY() - title.height / 2,
                    std::min(title.width, std::max(0.0, content.maxX() - left - imageSize.width)), title.height);
    titleLabel_->setFrame(insetRect(titleFrame, titleEdgeInsets_));
    bringSubviewToFront(imageView_.get());
}

double Button::firstBaselineOffsetFromTop() const {
    Rect content = insetRect(Rect({0, 0}, bounds().size), contentEdgeInsets_);
    double titleHeight = titleLabel_->intrinsicContentSize().height;
    // With zero height, centring has nothing to centre in, so the label is placed at the top
    // inset.
    double top = bounds().size.height > 0 ? content.midY() - titleHeight / 2 : contentEdgeInsets_.top;
    return top + titleLabel_->firstBaselineOffsetFromTop();
}

double Button::lastBaselineOffsetFromBottom() const {
    return contentEdgeInsets_.bottom + titleLabel_->lastBaselineOffsetFromBottom();
}

void Button::applyStyle(const StyleDeclarations& style) {
    StyleDeclarations rest = style;
    // Colour and alignment are kept from the base control: colour becomes the normal-state title
    // colour below, and alignment is dropped, leaving the label centred.
    rest.color.reset();
    rest.textAlignment.reset();
    Control::applyStyle(rest);
    if (style.fontFamily || style.fontSize) {
        const Font& current = titleLabel_->font();
        // A missing family or size is taken from the current font.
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
    // The image is listed only when it has a non-empty name.
    if (auto image = currentImage(); image && !image->name().empty()) fields.push_back("image=\"" + image->name() + "\"");
}

}  // namespace platform::ui
