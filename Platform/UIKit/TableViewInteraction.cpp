/*
 * Handles selection, editing mode and touches on rows. Touches go to the touch_ tracker along with
 * highlightRow's callback, which switches row highlights on and off. On lift the tracker returns
 * the tapped row, and selectRowByUser selects it subject to the delegate.
 */
#include "Platform/UIKit/TableView.hpp"

// What the viewer does to the table: selecting, editing and deleting rows, and touches on rows.

namespace platform::ui {

// ---- Selection and editing ----------------------------------------------------------------

void TableView::selectRow(const std::optional<IndexPath>& indexPath, Animated animated, TableViewScrollPosition position) {
    // The previous row loses its selected look when cellForRowAtIndexPath gives a cell for it.
    // Programmatic selection tells no delegate, unlike selectRowByUser.
    if (selectedRow_ && selectedRow_ != indexPath) {
        if (auto cell = cellForRowAtIndexPath(*selectedRow_)) cell->setSelected(false, animated);
    }
    selectedRow_ = indexPath;
    if (!indexPath) return;
    if (auto cell = cellForRowAtIndexPath(*indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, Animated animated) {
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
    if (selectedRow_ == indexPath) selectedRow_.reset();
}

void TableView::selectRowByUser(const IndexPath& tapped) {
    auto strongDelegate = delegate();
    std::optional<IndexPath> target = tapped;
    // The delegate may redirect the tap to another row, or cancel it by returning none. A target
    // that is not a current row is ignored.
    if (strongDelegate) target = strongDelegate->willSelectRowAtIndexPath(*this, tapped);
    if (!target || !isValid(*target)) return;
    // Tapping the already selected row neither deselects it nor sends did-deselect; didSelect
    // fires again.
    if (selectedRow_ && *selectedRow_ != *target) {
        IndexPath previous = *selectedRow_;
        deselectRow(previous, Animated::No);
        if (strongDelegate) strongDelegate->didDeselectRowAtIndexPath(*this, previous);
    }
    selectedRow_ = target;
    if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true);
    if (strongDelegate) strongDelegate->didSelectRowAtIndexPath(*this, *target);
}

void TableView::setEditing(bool editing, Animated) {
    if (editing_ == editing) return;
    editing_ = editing;
    // Each visible cell is configured again so it shows the new mode.
    for (auto& [indexPath, cell] : visibleCells_) configureForDisplay(*cell, indexPath);
}

void TableView::commitDeletion(TableViewCell& cell) {
    auto indexPath = indexPathForCell(cell);
    auto source = dataSource();
    if (!indexPath || !source) return;
    // Only the data source is told here; the table's rows are left as they are.
    source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *indexPath);
}

// ---- Touches --------------------------------------------------------------------------------

void TableView::touchesBegan(const Touch& touch) {
    std::optional<IndexPath> item;
    Point point = touch.locationInView(this);
    // While selection is off or editing is on, or when the delegate refuses the highlight, no row
    // is tracked. The tracker still receives the touch, with no row.
    if (allowsSelection_ && !editing_) {
        item = indexPathForRowAtPoint(point);
        auto strongDelegate = delegate();
        if (item && strongDelegate && !strongDelegate->shouldHighlightRowAtIndexPath(*this, *item)) item.reset();
    }
    touch_.began(point, item, highlightRow());
}

void TableView::touchesMoved(const Touch& touch) { touch_.moved(touch.locationInView(this), highlightRow()); }

void TableView::touchesEnded(const Touch&) {
    if (auto tapped = touch_.ended(highlightRow())) selectRowByUser(*tapped);
}

void TableView::touchesCancelled(const Touch&) { touch_.cancelled(highlightRow()); }

ItemTouchTracker::Highlight TableView::highlightRow() {
    return [this](const IndexPath& indexPath, bool highlighted) {
        if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setHighlighted(highlighted);
    };
}

}  // namespace platform::ui
