#pragma once
// A scroll view: a view whose bounds origin (the content offset) moves over content of a given
// size. The offset and the content size are observable. A finger drags it through its own pan
// recogniser; dragging is scripted, without physics: while the finger moves the offset follows it
// (kept within the content), and on release the scroll view works out where a deceleration would
// end (velocity × kDecelerationDistance, or the next page when paging), lets the layout hook and
// then the delegate change that target, and moves there at once. The delegate hears, in order:
// willBeginDragging, didScroll..., willEndDragging (velocity in points per millisecond, positive
// towards the content's end; the target offset in/out), didEndDragging(willDecelerate), and, when
// decelerating, willBeginDecelerating, didScroll, didEndDecelerating.
//
// Change the offset with setContentOffset (not setBounds) so that observers and subclasses hear of
// it. The delegate is held weakly. Main thread only.

#include <memory>

#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/PanGestureRecognizer.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

class ScrollView : public View {
public:
    // Milliseconds of travel at the release velocity that a deceleration covers (the platform's
    // normal rate of 0.998 per millisecond).
    static constexpr double kDecelerationDistance = 499;
    static constexpr double kScrollAnimationDuration = 0.3;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    std::string className() const override { return "ScrollView"; }

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, Animated animated = Animated::No);
    // The offset: the current one on subscription, then every change.
    Signal<Point> contentOffsetSignal() const { return contentOffset_.signal(); }
    Size contentSize() const { return contentSize_.value(); }
    void setContentSize(Size size);
    Signal<Size> contentSizeSignal() const { return contentSize_.signal(); }
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset);
    // The smallest and largest offsets the content allows.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isScrollEnabled() const { return panRecognizer_->isEnabled(); }
    void setScrollEnabled(bool enabled) { panRecognizer_->setEnabled(enabled); }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    void flashScrollIndicators() { ++indicatorFlashCount_; }
    int indicatorFlashCount() const { return indicatorFlashCount_; }

    // True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }
    void setScrollDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { scrollDelegate_ = delegate; }

    PanGestureRecognizer& panGestureRecognizer() { return *panRecognizer_; }

    // Scrolls the least distance that brings a rectangle of the content into view.
    void scrollRectToVisible(const Rect& rect, Animated animated);
    // The status-bar tap: scrolls to the top when allowed (scrollsToTop and the delegate agree).
    bool scrollToTop();

    void describeFields(std::vector<std::string>& fields) const override;

protected:
    // Subclasses follow the offset here (tables and collections place their cells).
    virtual void contentOffsetDidChange(Point previous);
    // Where a drag released with `velocity` comes to rest; the base keeps `proposed`.
    virtual Point targetContentOffset(Point proposed, Point velocity);
    void boundsSizeDidChange(Size oldSize) override;

    Point clampedOffset(Point offset) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

private:
    void handlePan(PanGestureRecognizer& recognizer);
    void endDragging(Point velocity);
    Point pagedTarget(Point proposed, Point velocity) const;
    void applyOffset(Point offset);

    Property<Point> contentOffset_;
    Property<Size> contentSize_;
    EdgeInsets contentInset_;
    std::shared_ptr<PanGestureRecognizer> panRecognizer_;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
    Point dragStartOffset_;
    EdgeInsets indicatorInsets_;
    int indicatorFlashCount_ = 0;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollsToTop_ = true;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
};

}  // namespace platform::ui
