/*
 * Builds and keeps the table's vertical layout in sections_. rebuildGeometry asks the data source
 * for counts and titles and asks the delegate for header, footer and row heights. recomputeOffsets
 * then turns those heights into each section's top and each row's top. A row may keep an estimated
 * height, flagged in heightIsEstimate, until resolveHeights asks for its real one and shifts every
 * later offset. The public lookups call ensureGeometry first, so geometry is rebuilt lazily after
 * geometryValid_ is cleared; rowsIntersecting does not, and reads sections_ as it stands.
 */
#include "Platform/UIKit/TableView.hpp"

// The table's geometry: section and row heights (estimated until a row is shown), their offsets,
// and the lookups from rows to rectangles and back.

#include <algorithm>
#include <cmath>

namespace platform::ui {

// ---- Geometry -------------------------------------------------------------------------------

double TableView::headerHeightFor(long section, const std::optional<std::string>& title) {
    // A height from the delegate wins over the title rule and is clamped to zero or more. With no
    // delegate height, a titled header takes sectionHeaderHeight_. An untitled one takes
    // kGroupedSectionSpacing in the grouped style and 0 otherwise.
    if (auto strongDelegate = delegate()) {
        if (auto height = strongDelegate->heightForHeaderInSection(*this, section)) return std::max(0.0, *height);
    }
    if (title) return sectionHeaderHeight_;
    return style_ == TableViewStyle::Grouped ? kGroupedSectionSpacing : 0;
}

double TableView::footerHeightFor(long section, const std::optional<std::string>& title) {
    if (auto strongDelegate = delegate()) {
        if (auto height = strongDelegate->heightForFooterInSection(*this, section)) return std::max(0.0, *height);
    }
    if (title) return sectionFooterHeight_;
    return style_ == TableViewStyle::Grouped ? kGroupedSectionSpacing : 0;
}

void TableView::rebuildGeometry() {
    sections_.clear();
    auto source = dataSource();
    auto strongDelegate = delegate();
    // Negative counts from the data source count as zero. With no data source there are no
    // sections, so the loop below never reads source.
    long sectionCount = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    sections_.resize(static_cast<std::size_t>(sectionCount));
    for (long section = 0; section < sectionCount; ++section) {
        Section& entry = sections_[static_cast<std::size_t>(section)];
        long rows = std::max(0L, source->numberOfRowsInSection(*this, section));
        entry.headerTitle = source->titleForHeaderInSection(*this, section);
        entry.footerTitle = source->titleForFooterInSection(*this, section);
        entry.headerHeight = headerHeightFor(section, entry.headerTitle);
        entry.footerHeight = footerHeightFor(section, entry.footerTitle);
        entry.rowHeights.assign(static_cast<std::size_t>(rows), rowHeight_);
        entry.heightIsEstimate.assign(static_cast<std::size_t>(rows), false);
        for (long row = 0; row < rows; ++row) {
            IndexPath indexPath{section, row};
            std::optional<double> estimate;
            // A row's estimate comes from the delegate first, then from estimatedRowHeight_ when
            // that is positive. An estimated row is not asked for its real height here;
            // resolveHeights does that later.
            if (strongDelegate) estimate = strongDelegate->estimatedHeightForRowAtIndexPath(*this, indexPath);
            if (!estimate && estimatedRowHeight_ > 0) estimate = estimatedRowHeight_;
            if (estimate) {
                entry.rowHeights[static_cast<std::size_t>(row)] = std::max(0.0, *estimate);
                entry.heightIsEstimate[static_cast<std::size_t>(row)] = true;
                continue;
            }
            // Without an estimate the real height is asked for now; if the delegate gives none,
            // the row keeps rowHeight_.
            if (strongDelegate) {
                if (auto height = strongDelegate->heightForRowAtIndexPath(*this, indexPath)) {
                    entry.rowHeights[static_cast<std::size_t>(row)] = std::max(0.0, *height);
                }
            }
        }
    }
    // Offsets start at section 0, below the table header view. geometryValid_ is set only once
    // offsets and content size are in place.
    recomputeOffsets(0);
    geometryValid_ = true;
    reloadIndexTitles();
}

// Sections before fromSection must already have valid offsets, because the first recomputed
// section starts at the previous one's bottom(). A fromSection of 0 starts below the table header
// view, and one past the end recomputes nothing but still updates the content size.
void TableView::recomputeOffsets(std::size_t fromSection) {
    double top = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    if (fromSection > 0 && fromSection <= sections_.size()) top = sections_[fromSection - 1].bottom();
    for (std::size_t index = fromSection; index < sections_.size(); ++index) {
        Section& entry = sections_[index];
        entry.top = top;
        // rowTops holds one entry more than there are rows: entry i is row i's top, and the last
        // entry is where the rows end and the footer starts. With a header of 20 at top 0 and rows
        // of 44 and 30, rowTops is 20, 64, 94.
        entry.rowTops.resize(entry.rowHeights.size() + 1);
        double y = top + entry.headerHeight;
        for (std::size_t row = 0; row < entry.rowHeights.size(); ++row) {
            entry.rowTops[row] = y;
            y += entry.rowHeights[row];
        }
        entry.rowTops[entry.rowHeights.size()] = y;
        top = entry.bottom();
    }
    double height = contentHeight();
    setContentSize({bounds().width(), height});
}

double TableView::contentHeight() const {
    // With no sections the content is just the table header view; otherwise it ends at the last
    // section's bottom. The footer view's height is added in both cases.
    double height = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0) : sections_.back().bottom();
    if (tableFooterView_) height += tableFooterView_->frame().height();
    return height;
}

void TableView::ensureGeometry() {
    if (!geometryValid_) rebuildGeometry();
}

// Replaces the estimated heights of rows firstRow through lastRow, inclusive, with the delegate's
// height, or with rowHeight_ when it gives none. The section and rows must exist, since they index
// sections_ directly. A row's flag is cleared even when its height comes out unchanged. Offsets
// are recomputed from this section on only when a height changed, and the return value says
// whether one did.
bool TableView::resolveHeights(long section, long firstRow, long lastRow) {
    auto strongDelegate = delegate();
    Section& entry = sections_[static_cast<std::size_t>(section)];
    bool changed = false;
    for (long row = firstRow; row <= lastRow; ++row) {
        auto index = static_cast<std::size_t>(row);
        if (!entry.heightIsEstimate[index]) continue;
        entry.heightIsEstimate[index] = false;
        double height = rowHeight_;
        if (strongDelegate) {
            if (auto asked = strongDelegate->heightForRowAtIndexPath(*this, {section, row})) height = std::max(0.0, *asked);
        }
        if (height != entry.rowHeights[index]) {
            entry.rowHeights[index] = height;
            changed = true;
        }
    }
    if (changed) recomputeOffsets(static_cast<std::size_t>(section));
    return changed;
}

// Returns the rows, in section and row order, whose span overlaps rect vertically; an empty or
// inverted rect gives none, and zero-height rows are never returned.
std::vector<IndexPath> TableView::rowsIntersecting(const Rect& rect) const {
    std::vector<IndexPath> result;
    if (rect.height() <= 0) return result;
    double top = rect.minY();
    double bottom = rect.maxY();
    for (std::size_t section = 0; section < sections_.size(); ++section) {
        const Section& entry = sections_[section];
        // Skips sections whose rows lie wholly above or below rect; headers and footers are not
        // considered.
        if (entry.rowTops.back() <= top || entry.rowTops.front() >= bottom) continue;
        // First row whose bottom lies below the rectangle's top.
        auto first = std::upper_bound(entry.rowTops.begin() + 1, entry.rowTops.end(), top);
        // The upper_bound over row bottoms finds the first row whose bottom is strictly below top.
        // With rowTops 20, 64, 94 and a top of 50, the first bottom past 50 is 64 at index 1,
        // giving row 0.
        long row = static_cast<long>(first - entry.rowTops.begin()) - 1;
        for (; row < entry.rows(); ++row) {
            double rowTop = entry.rowTops[static_cast<std::size_t>(row)];
            double rowBottom = entry.rowTops[static_cast<std::size_t>(row) + 1];
            if (rowTop >= bottom) break;
            if (rowBottom > top && rowBottom > rowTop) result.push_back({static_cast<long>(section), row});
        }
    }
    return result;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
    ensureGeometry();
    if (!isValid(indexPath)) return Rect::null();
    const Section& entry = sections_[static_cast<std::size_t>(indexPath.section)];
    auto row = static_cast<std::size_t>(indexPath.item);
    return Rect(0, entry.rowTops[row], bounds().width(), entry.rowHeights[row]);
}

Rect TableView::rectForSection(long section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<long>(sections_.size())) return Rect::null();
    const Section& entry = sections_[static_cast<std::size_t>(section)];
    return Rect(0, entry.top, bounds().width(), entry.bottom() - entry.top);
}

Rect TableView::rectForHeaderInSection(long section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<long>(sections_.size())) return Rect::null();
    const Section& entry = sections_[static_cast<std::size_t>(section)];
    return Rect(0, entry.top, bounds().width(), entry.headerHeight);
}

Rect TableView::rectForFooterInSection(long section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<long>(sections_.size())) return Rect::null();
    const Section& entry = sections_[static_cast<std::size_t>(section)];
    // The footer starts where the rows end, at the last rowTops entry.
    return Rect(0, entry.rowTops.back(), bounds().width(), entry.footerHeight);
}

bool TableView::isValid(const IndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<long>(sections_.size()) && indexPath.item >= 0 &&
           indexPath.item < sections_[static_cast<std::size_t>(indexPath.section)].rows();
}

long TableView::numberOfSections() {
    ensureGeometry();
    return static_cast<long>(sections_.size());
}

long TableView::numberOfRowsInSection(long section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<long>(sections_.size())) return 0;
    return sections_[static_cast<std::size_t>(section)].rows();
}

}  // namespace platform::ui
