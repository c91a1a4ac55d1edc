/*
 * Implements the image view's sizing, drawing and frame animation. A repeating timer advances
 * frameIndex_, displayedImage reads it, and drawContent places that image with imageRect;
 * stopAnimating or the destructor invalidates the timer.
 */
#include "Platform/UIKit/ImageView.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace platform::ui {

ImageView::ImageView() : ImageView(Rect()) {}

ImageView::ImageView(std::shared_ptr<const Image> image)
    : View(Rect({0, 0}, image ? image->size() : Size{})), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::~ImageView() {
    if (timer_) timer_->invalidate();
}

void ImageView::setImage(std::shared_ptr<const Image> image) {
    // A null image counts as zero size, so swapping in an image of the same size keeps the
    // intrinsic size without invalidating it.
    bool sizeChanged = (image ? image->size() : Size{}) != (image_ ? image_->size() : Size{});
    image_ = std::move(image);
    if (sizeChanged) invalidateIntrinsicContentSize();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<const Image>> images) {
    animationImages_ = std::move(images);
    if (animationImages_.empty()) stopAnimating();
}

void ImageView::startAnimating() {
    if (animationImages_.empty() || timer_) return;
    frameIndex_ = 0;
    framesShown_ = 1;
    // A duration of 1 s over 4 images gives 0.25 s per frame; with no duration, each frame lasts
    // 1/30 s.
    double perFrame = animationDuration_ > 0 ? animationDuration_ / static_cast<double>(animationImages_.size()) : 1.0 / 30;
    ViewLink self = link();
    timer_ = Timer::scheduled(perFrame, Timer::Repeats::Yes, [self](Timer& timer) {
        auto* view = static_cast<ImageView*>(self.get());
        // The timer holds a link, not the view; once the link yields no view, the timer stops
        // itself.
        if (!view) {
            timer.invalidate();
            return;
        }
        std::size_t count = view->animationImages_.size();
        if (count == 0) {
            view->stopAnimating();
            return;
        }
        // Frame 0 counts as shown from the start, so 3 images with a repeat count of 2 show frames
        // 0,1,2,0,1,2 and stop on the tick after the sixth.
        if (view->animationRepeatCount_ > 0 &&
            view->framesShown_ >= count * static_cast<std::size_t>(view->animationRepeatCount_)) {
            view->stopAnimating();
            return;
        }
        view->frameIndex_ = (view->frameIndex_ + 1) % count;
        ++view->framesShown_;
    });
}

void ImageView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    frameIndex_ = 0;
}

std::shared_ptr<const Image> ImageView::displayedImage() const {
    // The modulo keeps the index in range if the frames were replaced by a shorter list while
    // animating.
    if (timer_ && !animationImages_.empty()) return animationImages_[frameIndex_ % animationImages_.size()];
    return image_;
}

Size ImageView::intrinsicContentSize() const {
    // Falls back to the first animation frame when there is no still image.
    auto shown = image_ ? image_ : (animationImages_.empty() ? nullptr : animationImages_.front());
    if (!shown) return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    return shown->size();
}

Size ImageView::sizeThatFits(Size size) const {
    Size intrinsic = intrinsicContentSize();
    return intrinsic.width == kNoIntrinsicMetric ? size : intrinsic;
}

Rect ImageView::imageRect(Size imageSize, const Rect& bounds, ContentMode mode) {
    // A zero or negative image size cannot be scaled, so the image fills the bounds.
    if (imageSize.width <= 0 || imageSize.height <= 0) return bounds;
    switch (mode) {
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = bounds.size.width / imageSize.width;
        double sy = bounds.size.height / imageSize.height;
        // For 100×50 in 200×200, fit takes scale 2 and draws 200×100 at y 50; fill takes scale 4
        // and draws 400×200 at x −100.
        double scale = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        Size drawn{imageSize.width * scale, imageSize.height * scale};
        return Rect(bounds.midX() - drawn.width / 2, bounds.midY() - drawn.height / 2, drawn.width, drawn.height);
    }
    case ContentMode::Center:
        return Rect(bounds.midX() - imageSize.width / 2, bounds.midY() - imageSize.height / 2, imageSize.width,
                    imageSize.height);
    case ContentMode::Top:
        return Rect(bounds.midX() - imageSize.width / 2, bounds.minY(), imageSize.width, imageSize.height);
    case ContentMode::Left:
        return Rect(bounds.minX(), bounds.midY() - imageSize.height / 2, imageSize.width, imageSize.height);
    // ScaleToFill, and any mode not handled above, stretches the image over the bounds.
    case ContentMode::ScaleToFill: break;
    }
    return bounds;
}

void ImageView::drawContent(GraphicsContext& context) const {
    auto shown = displayedImage();
    if (!shown) return;
    Rect box({0, 0}, bounds().size);
    context.drawImage(*shown, imageRect(shown->size(), box, contentMode()));
}

void ImageView::describeFields(std::vector<std::string>& fields) const {
    auto shown = displayedImage();
    if (shown) fields.push_back(fmt::format("image=\"{}\" {}", shown->name(), describe(shown->size())));
}

}  // namespace platform::ui
