/*
 * Applies data changes. reloadData recycles every visible cell and rebuilds all geometry. Each
 * single-change call queues an Update, and the queue is applied at the outermost endUpdates.
 * applyUpdates merges the queue into one ListUpdate and checks it against the data source's new
 * counts. It then moves visible cells and the selection to their new index paths, falling back to
 * a full reload when geometry is stale or the counts don't add up.
 */
#include "Platform/UIKit/TableView.hpp"

// Changes to the table's data: reloads, and batches of inserted, deleted and reloaded rows and
// sections checked against the data source's new counts.

#include <algorithm>
#include <set>

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/ListUpdate.hpp"

namespace platform::ui {

// ---- Data -----------------------------------------------------------------------------------

void TableView::recycleAllVisible() {
    // Moving out leaves visibleCells_ in an unspecified state, so it is cleared before the cells
    // are enqueued.
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (auto& [indexPath, cell] : cells) enqueue(indexPath, cell);
    for (auto& [section, header] : visibleHeaders_) header->removeFromSuperview();
    visibleHeaders_.clear();
}

void TableView::reloadData() {
    recycleAllVisible();
    geometryValid_ = false;
    rebuildGeometry();
    // A selection that no longer names a row is dropped, and the offset is clamped to the new
    // content before relayout.
    if (selectedRow_ && !isValid(*selectedRow_)) selectedRow_.reset();
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisibleRows();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    // An endUpdates without a matching beginUpdates is ignored. Nested ends only count down, so
    // the queue is applied once, at the outermost end.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    auto updates = std::move(pendingUpdates_);
    pendingUpdates_.clear();
    // One animation serves the whole batch: the last queued call's animation wins, and Automatic
    // is used when none was set.
    auto animation = pendingAnimation_.value_or(TableViewRowAnimation::Automatic);
    pendingAnimation_.reset();
    applyUpdates(std::move(updates), animation);
}

void TableView::reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation) {
    // Wrapping the change in its own begin and end applies it at once when it stands alone, and
    // only queues it inside an outer batch.
    beginUpdates();
    pendingUpdates_.push_back({Update::Kind::ReloadSections, {}, sections});
    pendingAnimation_ = animation;
    endUpdates();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    beginUpdates();
    pendingUpdates_.push_back({Update::Kind::ReloadRows, indexPaths, {}});
    pendingAnimation_ = animation;
    endUpdates();
}

void TableView::insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    beginUpdates();
    pendingUpdates_.push_back({Update::Kind::InsertRows, indexPaths, {}});
    pendingAnimation_ = animation;
    endUpdates();
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    beginUpdates();
    pendingUpdates_.push_back({Update::Kind::DeleteRows, indexPaths, {}});
    pendingAnimation_ = animation;
    endUpdates();
}

void TableView::insertSections(const std::vector<long>& sections, TableViewRowAnimation animation) {
    beginUpdates();
    pendingUpdates_.push_back({Update::Kind::InsertSections, {}, sections});
    pendingAnimation_ = animation;
    endUpdates();
}

void TableView::deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation) {
    beginUpdates();
    pendingUpdates_.push_back({Update::Kind::DeleteSections, {}, sections});
    pendingAnimation_ = animation;
    endUpdates();
}

void TableView::applyUpdates(std::vector<Update> updates, TableViewRowAnimation animation) {
    lastUpdateAnimation_ = animation;
    // Without current geometry there are no old counts to check against, so the data is reloaded
    // instead.
    if (!geometryValid_) {
        reloadData();
        return;
    }
    ListUpdate batch;
    // Changes are gathered into sets, so a row or section named twice counts once.
    for (const auto& update : updates) {
        switch (update.kind) {
            case Update::Kind::InsertRows: batch.insertedItems.insert(update.rows.begin(), update.rows.end()); break;
            case Update::Kind::DeleteRows: batch.deletedItems.insert(update.rows.begin(), update.rows.end()); break;
            case Update::Kind::ReloadRows: batch.reloadedItems.insert(update.rows.begin(), update.rows.end()); break;
            case Update::Kind::InsertSections:
                batch.insertedSections.insert(update.sections.begin(), update.sections.end());
                break;
            case Update::Kind::DeleteSections:
                batch.deletedSections.insert(update.sections.begin(), update.sections.end());
                break;
            case Update::Kind::ReloadSections:
                batch.reloadedSections.insert(update.sections.begin(), update.sections.end());
                break;
        }
    }

    std::vector<long> oldCounts;
    for (const auto& section : sections_) oldCounts.push_back(section.rows());
    auto source = dataSource();
    long newSectionCount = source ? source->numberOfSectionsInTableView(*this) : 0;
    // addsUp checks the old per-section counts, changed by the batch, against the data source's
    // new section count and its rows per section. With no data source the batch counts as
    // inconsistent.
    bool consistent = source && batch.addsUp(oldCounts, newSectionCount, [&](long section) {
                          return source->numberOfRowsInSection(*this, section);
                      });
    if (!consistent) {
        logMessage(LogLevel::Error, "Invalid table update: the data source's counts do not match the changes; reloading");
        reloadData();
        return;
    }

    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [indexPath, cell] : visibleCells_) {
        // Visible cells follow their rows to the new index paths; a cell whose row has no new
        // position is recycled.
        if (auto mapped = batch.mapIndexPath(indexPath)) {
            moved[*mapped] = cell;
        } else {
            enqueue(indexPath, cell);
        }
    }
    visibleCells_ = std::move(moved);
    for (auto& [section, header] : visibleHeaders_) header->removeFromSuperview();
    visibleHeaders_.clear();
    // The selection follows its row as well and is cleared when the row no longer maps.
    if (selectedRow_) selectedRow_ = batch.mapIndexPath(*selectedRow_);
    rebuildGeometry();
    // Every kept cell is configured again at its new index path.
    for (auto& [indexPath, cell] : visibleCells_) configureForDisplay(*cell, indexPath);
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisibleRows();
}

}  // namespace platform::ui
