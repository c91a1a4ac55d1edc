/*
 * Builds a volume view from a slider, started at 0.5, and a route button, both added as subviews
 * at construction. The show setters hide or unhide one part and mark layout and intrinsic size
 * stale; the image setters pass straight to that part. layoutSubviews puts the slider at the left
 * and the button in a strip at the right, and intrinsicContentSize reports a fixed height only
 * while the slider shows.
 */
#include "Platform/UIKit/VolumeView.hpp"

#include <algorithm>

namespace platform::ui {

VolumeView::VolumeView() : VolumeView(Rect()) {}

VolumeView::VolumeView(const Rect& frame) : View(frame) {
    slider_ = std::make_shared<Slider>();
    slider_->setValue(0.5);
    addSubview(slider_);
    routeButton_ = std::make_shared<Button>();
    addSubview(routeButton_);
}

void VolumeView::setShowsVolumeSlider(bool shows) {
    showsVolumeSlider_ = shows;
    slider_->setHidden(!shows);
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void VolumeView::setShowsRouteButton(bool shows) {
    showsRouteButton_ = shows;
    routeButton_->setHidden(!shows);
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void VolumeView::setRouteButtonImage(std::shared_ptr<const Image> image, unsigned state) {
    routeButton_->setImage(std::move(image), state);
}

std::shared_ptr<const Image> VolumeView::routeButtonImage(unsigned state) const { return routeButton_->imageForState(state); }

void VolumeView::setVolumeThumbImage(std::shared_ptr<const Image> image, unsigned state) {
    slider_->setThumbImage(std::move(image), state);
}

void VolumeView::setMinimumVolumeSliderImage(std::shared_ptr<const Image> image, unsigned state) {
    slider_->setMinimumTrackImage(std::move(image), state);
}

void VolumeView::setMaximumVolumeSliderImage(std::shared_ptr<const Image> image, unsigned state) {
    slider_->setMaximumTrackImage(std::move(image), state);
}

void VolumeView::layoutSubviews() {
    View::layoutSubviews();
    Rect area = bounds();
    // The strip is at most kRouteButtonSize wide and shrinks with the view: in bounds 300 by 34
    // with both parts shown, the slider gets x 0 to 256 and the button 256 to 300; in bounds 30
    // wide the button takes all 30 and the slider's width clamps to 0.
    double buttonWidth = showsRouteButton_ ? std::min(kRouteButtonSize, area.width()) : 0;
    // A hidden part is not given a frame and keeps its last one.
    if (showsVolumeSlider_) {
        slider_->setFrame(Rect(area.minX(), area.minY(), std::max(0.0, area.width() - buttonWidth), area.height()));
    }
    if (showsRouteButton_) {
        if (showsVolumeSlider_) {
            routeButton_->setFrame(Rect(area.maxX() - buttonWidth, area.minY(), buttonWidth, area.height()));
        } else {
            // Alone, the route button fills the view.
            routeButton_->setFrame(area);
        }
    }
}

// With the slider shown, width is left open and height is kHeight; the button alone asks for a 44
// by 44 square; with neither shown the size is zero.
Size VolumeView::intrinsicContentSize() const {
    if (!showsVolumeSlider_) return {showsRouteButton_ ? kRouteButtonSize : 0, showsRouteButton_ ? kRouteButtonSize : 0};
    return {kNoIntrinsicMetric, kHeight};
}

}  // namespace platform::ui
