/*
 * Runs a scroll view whose content offset is the bounds origin, mirrored into an observable
 * property. The pan recogniser drives handlePan: the offset follows the finger from where the drag
 * began, and on release endDragging works out a rest target and jumps straight there. Every offset
 * change, whether from a drag, an animation or code, goes through applyOffset. That method moves
 * the bounds, updates the property, and then tells the subclass hook and the delegate, in that
 * order. The content size and insets set the limits, through minimumContentOffset,
 * maximumContentOffset and clampedOffset.
 */
#include "Platform/UIKit/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Platform/UIKit/Animation.hpp"

namespace platform::ui {

ScrollView::ScrollView() : ScrollView(Rect()) {}

ScrollView::ScrollView(const Rect& frame) : View(frame), panRecognizer_(std::make_shared<PanGestureRecognizer>()) {
    setClipsToBounds(true);
    // The action captures a link rather than `this`, so a gesture that arrives once the link
    // yields no view does nothing.
    ViewLink self = link();
    panRecognizer_->addAction([self](GestureRecognizer& recognizer) {
        if (auto* scrollView = static_cast<ScrollView*>(self.get())) {
            scrollView->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
        }
    });
    addGestureRecognizer(*this, panRecognizer_);
    // Seeds the property with the initial origin so that its first subscribers get the real
    // starting offset.
    contentOffset_.set(bounds().origin);
}

ScrollView::~ScrollView() = default;

// Without animation the offset changes at once and no scrolling-animation event is sent. With
// animation, applyOffset runs inside an animation of kScrollAnimationDuration. The delegate then
// hears didEndScrollingAnimation from the completion, reached through the link.
void ScrollView::setContentOffset(Point offset, Animated animated) {
    if (!isAnimated(animated)) {
        applyOffset(offset);
        return;
    }
    ViewLink self = link();
    animate(
        kScrollAnimationDuration, [this, offset] { applyOffset(offset); },
        [self](bool) {
            auto* scrollView = static_cast<ScrollView*>(self.get());
            if (!scrollView) return;
            if (auto delegate = scrollView->scrollDelegate()) delegate->scrollViewDidEndScrollingAnimation(*scrollView);
        });
}

// The property is set even when the offset has not changed. This resyncs it if setBounds moved the
// origin directly, since contentOffset() reads the bounds. The hook and didScroll fire only on a
// real change.
void ScrollView::applyOffset(Point offset) {
    Point previous = contentOffset();
    if (!(previous == offset)) {
        Rect current = bounds();
        setBounds(Rect(offset, current.size));
    }
    contentOffset_.set(offset);
    if (previous == offset) return;
    // The subclass hook runs before the delegate, so cells are already placed when didScroll
    // observers look.
    contentOffsetDidChange(previous);
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidScroll(*this);
}

void ScrollView::contentOffsetDidChange(Point) {}

Point ScrollView::targetContentOffset(Point proposed, Point) { return proposed; }

void ScrollView::boundsSizeDidChange(Size oldSize) { View::boundsSizeDidChange(oldSize); }

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_.value()) return;
    contentSize_.set(size);
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    contentInset_ = inset;
    setNeedsLayout();
}

// Insets allow scrolling before the content's start: a top inset of 20 gives a minimum y of -20.
Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// With a content height of 1000, a bottom inset of 10 and a view height of 500, the maximum y is
// 510. With content only 300 high, the result would be -190, so it falls back to the minimum and
// the axis cannot move. This also keeps minimum ≤ maximum, which std::clamp needs.
Point ScrollView::maximumContentOffset() const {
    Size size = bounds().size;
    Size content = contentSize();
    Point minimum = minimumContentOffset();
    return {std::max(minimum.x, content.width + contentInset_.right - size.width),
            std::max(minimum.y, content.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clampedOffset(Point offset) const {
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

// Content plus insets must exceed the view strictly; an exact fit does not scroll unless
// alwaysBounce is set.
bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ ||
           contentSize().width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ ||
           contentSize().height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

void ScrollView::handlePan(PanGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        // Began records the start offset and falls through, so the first translation is applied at
        // once.
        case GestureRecognizer::State::Began: {
            dragStartOffset_ = contentOffset();
            dragging_ = true;
            if (auto delegate = scrollDelegate()) delegate->scrollViewWillBeginDragging(*this);
            [[fallthrough]];
        }
        case GestureRecognizer::State::Changed: {
            // Translation is relative to the drag's start: starting at y 100, a finger moved down
            // 30 gives an offset of 70. It is measured in the superview, whose coordinates do not
            // shift as this view's origin moves.
            Point translation = recognizer.translationInView(superview());
            Point offset = dragStartOffset_;
            if (canScrollHorizontally()) offset.x -= translation.x;
            if (canScrollVertically()) offset.y -= translation.y;
            applyOffset(clampedOffset(offset));
            break;
        }
        // A finger flicked upward at 2000 points per second gives a content velocity of +2 points
        // per millisecond.
        case GestureRecognizer::State::Ended: {
            Point velocity = recognizer.velocityInView(superview());
            // The finger's velocity in points per second; the content moves the other way, and the
            // delegate and layout speak in points per millisecond.
            endDragging({canScrollHorizontally() ? -velocity.x / 1000 : 0, canScrollVertically() ? -velocity.y / 1000 : 0});
            break;
        }
        // A cancelled drag never decelerates; the delegate hears didEndDragging(false) only if a
        // drag was under way.
        case GestureRecognizer::State::Cancelled: {
            if (!dragging_) break;
            dragging_ = false;
            if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndDragging(*this, false);
            break;
        }
        default: break;
    }
}

// Pages are the size of the bounds, and a drag moves at most one page from where it started. With
// a width of 320 and a start of 0, a forward flick proposing 100 rounds to page 0; because it
// moved forward, it goes to page 1, offset 320. A proposal of 1000 rounds to page 3 and is clamped
// to page 1.
Point ScrollView::pagedTarget(Point proposed, Point velocity) const {
    Size page = bounds().size;
    auto axis = [](double start, double target, double speed, double pageLength) {
        if (pageLength <= 0) return target;
        double startPage = std::round(start / pageLength);
        double targetPage = std::round(target / pageLength);
        if (speed > 0 && targetPage <= startPage && target > start) targetPage = startPage + 1;
        if (speed < 0 && targetPage >= startPage && target < start) targetPage = startPage - 1;
        targetPage = std::clamp(targetPage, startPage - 1, startPage + 1);
        return targetPage * pageLength;
    };
    return {axis(dragStartOffset_.x, proposed.x, velocity.x, page.width),
            axis(dragStartOffset_.y, proposed.y, velocity.y, page.height)};
}

void ScrollView::endDragging(Point velocity) {
    Point offset = contentOffset();
    // The proposed rest point is the velocity times kDecelerationDistance: +2 points per
    // millisecond from y 0 gives 998, before clamping.
    Point proposed = clampedOffset({offset.x + velocity.x * kDecelerationDistance, offset.y + velocity.y * kDecelerationDistance});
    Point target = pagingEnabled_ ? clampedOffset(pagedTarget(proposed, velocity)) : targetContentOffset(proposed, velocity);
    if (auto delegate = scrollDelegate()) delegate->scrollViewWillEndDragging(*this, velocity, target);
    // Clamped again because the delegate may have moved the target out of range.
    target = clampedOffset(target);
    dragging_ = false;
    // If the target is where the content already is, there is no deceleration and only
    // didEndDragging(false) is sent.
    bool willDecelerate = !(target == offset);
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate) return;
    // Deceleration is a single jump, so isDecelerating() is true only for the didScroll sent from
    // this applyOffset.
    decelerating_ = true;
    if (auto delegate = scrollDelegate()) delegate->scrollViewWillBeginDecelerating(*this);
    applyOffset(target);
    decelerating_ = false;
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndDecelerating(*this);
}

// The right and bottom edges are checked first, then the left and top, so the left or top edge
// wins for a rectangle larger than the view. In a view 320 wide at x 0, a rect spanning 400–500
// gives 180, while one spanning 400–900 gives 580 and then 400.
void ScrollView::scrollRectToVisible(const Rect& rect, Animated animated) {
    Rect visible = bounds();
    Point offset = visible.origin;
    if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.width();
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y) offset.y = rect.minY();
    offset = clampedOffset(offset);
    if (offset == visible.origin) return;
    setContentOffset(offset, animated);
}

bool ScrollView::scrollToTop() {
    if (!scrollsToTop_) return false;
    auto delegate = scrollDelegate();
    if (delegate && !delegate->scrollViewShouldScrollToTop(*this)) return false;
    // This keeps the x offset. didScrollToTop is sent as soon as the animation starts, not when it
    // ends.
    setContentOffset({contentOffset().x, minimumContentOffset().y}, Animated::Yes);
    if (delegate) delegate->scrollViewDidScrollToTop(*this);
    return true;
}

// Appends the offset and the content size after the View's own fields.
void ScrollView::describeFields(std::vector<std::string>& fields) const {
    View::describeFields(fields);
    fields.push_back(fmt::format("contentOffset={}", describe(contentOffset())));
    fields.push_back(fmt::format("contentSize={}", describe(contentSize())));
}

}  // namespace platform::ui
