#pragma once
// A horizontally scrolling collection view that wraps around: with more than one item it presents
// its items three times over and, whenever a scroll comes to rest in the outer copies, moves the
// offset by one copy so that the same items show from the middle copy; scrolling never reaches an
// end. A shown index maps back to its item by `normalizedIndex`. Item frames come from a flow
// layout, whose section insets the view sets so that the first and the last item can be centred.
//
// The data source asks `itemCountForItems` when it answers the number of items: this is how the
// view learns the item count. Main thread only.

#include <optional>

#include "Platform/UIKit/CollectionView.hpp"

namespace nqv {

class CircularCollectionView : public platform::ui::CollectionView {
public:
    static constexpr long kCopies = 3;

    CircularCollectionView(const platform::ui::Rect& frame, std::shared_ptr<platform::ui::CollectionViewLayout> layout);
    std::string className() const override { return "CircularCollectionView"; }

    // Records the number of items; the number of cells to present for it.
    long itemCountForItems(long count);
    long itemCount() const { return itemCount_; }
    bool isWrapping() const { return itemCount_ > 1; }
    // The item a shown index stands for; 0 without items.
    long normalizedIndex(long shownIndex) const;
    // The visible cell whose centre lies nearest the point (content coordinates); none when the
    // point lies outside the visible area or nothing is shown.
    std::optional<platform::ui::IndexPath> nearestVisibleIndexPathToPoint(platform::ui::Point point);
    // Centres the first item of the middle copy (or the first item), without animation.
    void centreFirstItem();
    // Moves an offset resting in an outer copy to the same place in the middle copy.
    void recentre();

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange(platform::ui::Point previous) override;

private:
    // The distance between an item and its next copy; 0 when not wrapping.
    double copyWidth();
    void updateSectionInsets();

    long itemCount_ = 0;
};

}  // namespace nqv
