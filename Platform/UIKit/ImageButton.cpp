/*
 * A Button that shows an image beside its title over a stretched background image, each chosen per
 * control state. Setting images, insets or the state leads to updateImages and setNeedsLayout.
 * layoutSubviews then centres the image and title as a group inside the content insets, with the
 * background filling the bounds.
 */
#include "Platform/UIKit/ImageButton.hpp"

#include <algorithm>

namespace platform::ui {

ImageButton::ImageButton() : ImageButton(Rect()) {}

ImageButton::ImageButton(const Rect& frame)
    : Button(frame), imageView_(std::make_shared<ImageView>()), backgroundView_(std::make_shared<ImageView>()) {
    backgroundView_->setContentMode(ContentMode::ScaleToFill);
    // Index 0 keeps the background behind the title and the image.
    insertSubview(backgroundView_, 0);
    addSubview(imageView_);
    updateImages();
}

std::shared_ptr<const Image> ImageButton::forState(const std::map<unsigned, std::shared_ptr<const Image>>& table,
                                                   unsigned state) {
    auto found = table.find(state);
    // The lookup falls back from the exact state to Selected when that bit is set, then to Normal.
    // For kSelected | kHighlighted with only a Selected image, that image is returned.
    if (found == table.end() && (state & ControlState::kSelected)) found = table.find(ControlState::kSelected);
    if (found == table.end()) found = table.find(ControlState::kNormal);
    return found == table.end() ? nullptr : found->second;
}

void ImageButton::setImage(std::shared_ptr<const Image> image, unsigned state) {
    if (image) {
        images_[state] = std::move(image);
    } else {
        images_.erase(state);
    }
    updateImages();
}

std::shared_ptr<const Image> ImageButton::imageForState(unsigned state) const { return forState(images_, state); }

void ImageButton::setBackgroundImage(std::shared_ptr<const Image> image, unsigned state) {
    if (image) {
        backgroundImages_[state] = std::move(image);
    } else {
        backgroundImages_.erase(state);
    }
    updateImages();
}

std::shared_ptr<const Image> ImageButton::backgroundImageForState(unsigned state) const {
    return forState(backgroundImages_, state);
}

void ImageButton::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void ImageButton::setImageEdgeInsets(const EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void ImageButton::stateDidChange() {
    Button::stateDidChange();
    updateImages();
}

void ImageButton::updateImages() {
    if (!imageView_) return;
    imageView_->setImage(currentImage());
    // A missing image hides its view instead of leaving an empty view in place.
    imageView_->setHidden(currentImage() == nullptr);
    backgroundView_->setImage(currentBackgroundImage());
    backgroundView_->setHidden(currentBackgroundImage() == nullptr);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size ImageButton::intrinsicContentSize() const {
    Size title = titleLabel().text().empty() ? Size{} : titleLabel().intrinsicContentSize();
    auto image = currentImage();
    Size imageSize = image ? image->size() : Size{};
    EdgeInsets content = contentEdgeInsets();
    // An image of 20 by 20, a title of 50 by 17 and insets of 4 on every side give 78 by 28.
    Size size{imageSize.width + title.width + content.left + content.right,
              std::max(imageSize.height, title.height) + content.top + content.bottom};
    // The background image acts as a minimum: a 100 by 44 background raises 78 by 28 to 100 by 44.
    if (auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    return size;
}

void ImageButton::layoutSubviews() {
    Button::layoutSubviews();
    Rect area({0, 0}, bounds().size);
    backgroundView_->setFrame(area);
    Rect content = insetRect(area, contentEdgeInsets());
    auto image = currentImage();
    Size imageSize = image ? image->size() : Size{};
    Size title = titleLabel().text().empty() ? Size{} : titleLabel().intrinsicContentSize();
    double total = imageSize.width + title.width;
    // For content 100 wide from x 0, a 20-wide image and a 50-wide title, the total is 70. Left is
    // then 15, the image sits at 15 and the title at 35.
    double left = content.midX() - total / 2;
    Rect imageFrame(left, content.midY() - imageSize.height / 2, imageSize.width, imageSize.height);
    // Edge insets adjust each frame after centring, so they move or resize one part without
    // shifting the other.
    imageView_->setFrame(insetRect(imageFrame, imageEdgeInsets_));
    Rect titleFrame(left + imageSize.width, content.midY() - title.height / 2,
                    std::min(title.width, std::max(0.0, content.maxX() - left - imageSize.width)), title.height);
    titleLabel().setFrame(insetRect(titleFrame, titleEdgeInsets_));
    // Keeps the image above the title label where they overlap.
    bringSubviewToFront(imageView_.get());
}

void ImageButton::describeFields(std::vector<std::string>& fields) const {
    Button::describeFields(fields);
    // An image without a name adds nothing to the description.
    if (auto image = currentImage(); image && !image->name().empty()) fields.push_back("image=\"" + image->name() + "\"");
}

}  // namespace platform::ui
