/*
 * Keeps a page count and a current page, draws one round dot per page in a row centred in the
 * bounds, and moves one page on a tap that ends inside the bounds. Every setter keeps currentPage_
 * within 0 to numberOfPages_ - 1, or at 0 when there are no pages. Changing the count refreshes
 * the hidden state and the intrinsic size. A tap that changes the page sends value-changed.
 */
#include "Platform/UIKit/PageControl.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace platform::ui {

PageControl::PageControl() : PageControl(Rect(0, 0, 100, 37)) {}

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(long pages) {
    numberOfPages_ = std::max(0L, pages);
    // The upper bound is floored at 0 so that std::clamp always gets lo <= hi. With 5 pages, page
    // 7 becomes 4; with 0 pages, the page becomes 0.
    currentPage_ = std::clamp(currentPage_, 0L, std::max(0L, numberOfPages_ - 1));
    updateVisibility();
    invalidateIntrinsicContentSize();
}

void PageControl::setCurrentPage(long page) { currentPage_ = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1)); }

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updateVisibility();
}

void PageControl::updateVisibility() {
    // Acts only while the flag is on; turning it off leaves the hidden state as it was.
    if (hidesForSinglePage_) setHidden(numberOfPages_ <= 1);
}

Size PageControl::sizeForNumberOfPages(long pages) const {
    if (pages <= 0) return {0, 37};
    // For 3 pages the width is 3 * 7 + 2 * 9 = 39.
    return {static_cast<double>(pages) * kDotSize + static_cast<double>(pages - 1) * kDotSpacing, 37};
}

Size PageControl::intrinsicContentSize() const { return sizeForNumberOfPages(numberOfPages_); }

void PageControl::endTracking(const Touch& touch) {
    Point point = touch.locationInView(this);
    // With no pages, the clamp below would get an upper bound of -1, so such touches return first.
    if (!bounds().containsPoint(point) || numberOfPages_ == 0) return;
    // The exact midpoint counts as the right half, so it goes forward.
    long next = point.x < bounds().midX() ? currentPage_ - 1 : currentPage_ + 1;
    next = std::clamp(next, 0L, numberOfPages_ - 1);
    // On the first or last page the clamp gives back the current page, so no action is sent.
    if (next == currentPage_) return;
    currentPage_ = next;
    sendControlActions(*this, ControlEvent::kValueChanged);
}

void PageControl::drawContent(GraphicsContext& context) const {
    Rect area = bounds();
    Size size = sizeForNumberOfPages(numberOfPages_);
    // The first dot starts so that the row is centred. For 3 pages in 100-point-wide bounds, x =
    // 50 - 19.5 = 30.5.
    double x = area.midX() - size.width / 2;
    for (long page = 0; page < numberOfPages_; ++page) {
        Color color = page == currentPage_ ? currentPageIndicatorTint_.value_or(Color::whiteColor())
                                           : pageIndicatorTint_.value_or(Color::white(1, 0.2));
        context.fillRect(Rect(x, area.midY() - kDotSize / 2, kDotSize, kDotSize), color, kDotSize / 2);
        x += kDotSize + kDotSpacing;
    }
}

void PageControl::describeFields(std::vector<std::string>& fields) const {
    Control::describeFields(fields);
    fields.push_back(fmt::format("page={}/{}", currentPage_, numberOfPages_));
}

}  // namespace platform::ui
