/*
 * Keeps a value between a minimum and a maximum and maps it to and from an x position along a
 * track inset by half the thumb at each end. Touch tracking runs in this order: beginTracking
 * accepts only touches near the thumb, continueTracking moves the value to the finger, and
 * endTracking closes the drag. Value-changed is sent on each real change while continuous, else
 * once at the end. drawContent paints the track, then the part up to the thumb, then the thumb
 * image or a round white thumb. Images are stored per control state and fall back to the normal
 * state's.
 */
#include "Platform/UIKit/Slider.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform::ui {

Slider::Slider() : Slider(Rect(0, 0, 100, 31)) {}

Slider::Slider(const Rect& frame) : Control(frame) {}

void Slider::setValue(double value, Animated) {
    // NaN is ignored. The upper bound is at least the minimum, as std::clamp requires lo ≤ hi.
    if (std::isnan(value)) return;
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
}

namespace {
// Looks up the exact state first, then the normal state; returns null if neither was set.
std::shared_ptr<const Image> sliderImageForState(const std::map<unsigned, std::shared_ptr<const Image>>& images,
                                                 unsigned state) {
    auto found = images.find(state);
    if (found != images.end()) return found->second;
    found = images.find(ControlState::kNormal);
    return found == images.end() ? nullptr : found->second;
}
}  // namespace

void Slider::setThumbImage(std::shared_ptr<const Image> image, unsigned state) { thumbImages_[state] = std::move(image); }
std::shared_ptr<const Image> Slider::thumbImage(unsigned state) const { return sliderImageForState(thumbImages_, state); }
void Slider::setMinimumTrackImage(std::shared_ptr<const Image> image, unsigned state) {
    minimumTrackImages_[state] = std::move(image);
}
std::shared_ptr<const Image> Slider::minimumTrackImage(unsigned state) const {
    return sliderImageForState(minimumTrackImages_, state);
}
void Slider::setMaximumTrackImage(std::shared_ptr<const Image> image, unsigned state) {
    maximumTrackImages_[state] = std::move(image);
}
std::shared_ptr<const Image> Slider::maximumTrackImage(unsigned state) const {
    return sliderImageForState(maximumTrackImages_, state);
}

void Slider::setMinimumValue(double value) {
    // Raising the minimum past the maximum drags the maximum along, then re-clamps the value. With
    // a range of 0–1 and a value of 0.5, a minimum of 2 gives a range of 2–2 and a value of 2.
    minimum_ = value;
    if (maximum_ < minimum_) maximum_ = minimum_;
    setValue(value_);
}

void Slider::setMaximumValue(double value) {
    maximum_ = value;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
}

// On a slider 100 wide the track runs from x 14 over 72 points, so x 50 gives a fraction of 0.5.
// Points off the track clamp to the ends. A length of at least 1 avoids dividing by zero on a very
// narrow slider.
double Slider::valueAtPoint(Point point) const {
    Rect area = bounds();
    double trackStart = area.minX() + kThumbSize / 2;
    double trackLength = std::max(1.0, area.width() - kThumbSize);
    double fraction = std::clamp((point.x - trackStart) / trackLength, 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

Point Slider::thumbCenterForValue(double value) const {
    Rect area = bounds();
    double range = maximum_ - minimum_;
    // A zero range puts the thumb at the track's start instead of dividing by zero.
    double fraction = range > 0 ? (std::clamp(value, minimum_, maximum_) - minimum_) / range : 0;
    return {area.minX() + kThumbSize / 2 + fraction * std::max(0.0, area.width() - kThumbSize), area.midY()};
}

void Slider::track(const Touch& touch) {
    double next = valueAtPoint(touch.locationInView(this));
    // Compared before assigning, so a move that lands on the same value sends nothing.
    bool changed = next != value_;
    value_ = next;
    if (changed && continuous_) sendControlActions(*this, ControlEvent::kValueChanged);
}

bool Slider::beginTracking(const Touch& touch) {
    // As on the platform, only a finger that comes down on the thumb moves it.
    Point thumb = thumbCenterForValue(value_);
    // The hit area is the thumb plus 10 points on each side, 48 × 48 in all.
    Rect thumbArea(thumb.x - kThumbSize / 2 - 10, thumb.y - kThumbSize / 2 - 10, kThumbSize + 20, kThumbSize + 20);
    if (!thumbArea.containsPoint(touch.locationInView(this))) return false;
    tracking_ = true;
    return true;
}

bool Slider::continueTracking(const Touch& touch) {
    track(touch);
    return true;
}

void Slider::endTracking(const Touch&) {
    tracking_ = false;
    // A non-continuous slider sends value-changed at the end of every drag, even when the value
    // did not change.
    if (!continuous_) sendControlActions(*this, ControlEvent::kValueChanged);
}

// A cancelled drag keeps the value it reached and sends nothing.
void Slider::cancelTracking() { tracking_ = false; }

void Slider::drawContent(GraphicsContext& context) const {
    Rect area = bounds();
    Point thumb = thumbCenterForValue(value_);
    // The track is a 2-point line through the vertical middle, spanning the same range as the
    // thumb centre.
    Rect track(area.minX() + kThumbSize / 2, area.midY() - 1, std::max(0.0, area.width() - kThumbSize), 2);
    context.fillRect(track, maximumTrackTint_.value_or(Color::white(0.72)), 1);
    context.fillRect(Rect(track.minX(), track.minY(), thumb.x - track.minX(), 2), minimumTrackTint_.value_or(tintColor()), 1);
    if (auto image = thumbImage()) {
        Size size = image->size();
        context.drawImage(*image, Rect(thumb.x - size.width / 2, thumb.y - size.height / 2, size.width, size.height));
        return;
    }
    // With no image, the thumb is a white square whose corner radius is half its side, which draws
    // as a circle.
    context.fillRect(Rect(thumb.x - kThumbSize / 2, thumb.y - kThumbSize / 2, kThumbSize, kThumbSize), Color::whiteColor(),
                     kThumbSize / 2);
}

void Slider::describeFields(std::vector<std::string>& fields) const {
    Control::describeFields(fields);
    fields.push_back(fmt::format("value={}", value_));
}

}  // namespace platform::ui
