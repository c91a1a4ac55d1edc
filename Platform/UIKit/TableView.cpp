/*
 * Places a table's rows, section headers, table header and footer, and section index strip as
 * subviews of the scroll view, creating cells only for rows that intersect the bounds. Setters
 * mark the geometry invalid; layoutSubviews, offset changes and size changes all lead to
 * layoutVisibleRows. That function settles row heights, returns cells for rows that left to the
 * reuse pool before asking the data source for new ones, then places headers and the strip. Cell
 * delete handlers and the strip callback capture a ViewLink rather than the table itself.
 */
#include "Platform/UIKit/TableView.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/ListUpdate.hpp"
#include "Platform/UIKit/TableSectionIndexView.hpp"

namespace platform::ui {

namespace {
// Settling heights can move rows into or out of view, so the visible set is recomputed after each
// round; this caps the rounds when heights keep changing.
constexpr int kMaximumHeightPasses = 8;

// Keeps the table's pan from starting on the index strip, which follows the finger itself.
class IndexStripGate : public GestureRecognizerDelegate {
public:
    bool shouldReceiveTouch(GestureRecognizer&, const Touch& touch) override {
        // Walks from the touched view up the superview chain, so a touch on the strip or on
        // anything inside it is refused by the pan.
        for (View* view = touch.view.get(); view; view = view->superview()) {
            if (dynamic_cast<TableSectionIndexView*>(view)) return false;
        }
        return true;
    }
};

std::shared_ptr<IndexStripGate> sharedIndexStripGate() {
    // The gate has no state, so one instance serves every table.
    static auto gate = std::make_shared<IndexStripGate>();
    return gate;
}

// The header a titled section gets when the delegate gives no view of its own.
class DefaultSectionHeader : public View {
public:
    DefaultSectionHeader(const std::string& title, TableViewStyle style) : label_(std::make_shared<Label>()) {
        // Plain style gets a light grey background and a 14-point black label; grouped style gets
        // no background and a 13-point grey label.
        setBackgroundColor(style == TableViewStyle::Plain ? std::optional<Color>(Color::white(0.97)) : std::nullopt);
        label_->setText(title);
        label_->setFont(Font::systemFont(style == TableViewStyle::Plain ? 14 : 13));
        label_->setTextColor(style == TableViewStyle::Plain ? Color::black() : Color::gray());
        addSubview(label_);
    }
    std::string className() const override { return "TableSectionHeader"; }
    void layoutSubviews() override {
        View::layoutSubviews();
        Rect area = bounds();
        // The label is inset kTextMargin on each side, and its width is clamped at 0 in narrow
        // headers.
        label_->setFrame(Rect(area.minX() + TableViewCell::kTextMargin, area.minY(),
                              std::max(0.0, area.width() - 2 * TableViewCell::kTextMargin), area.height()));
    }

private:
    std::shared_ptr<Label> label_;
};

std::shared_ptr<View> makeDefaultHeader(const std::string& title, TableViewStyle style) {
    return std::make_shared<DefaultSectionHeader>(title, style);
}
}  // namespace

TableView::TableView(TableViewStyle style) : TableView(Rect(), style) {}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? kPlainHeaderHeight : kGroupedHeaderHeight),
      sectionFooterHeight_(style == TableViewStyle::Plain ? kPlainHeaderHeight : kGroupedSectionSpacing) {
    setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor() : Color::rgba(239.0 / 255, 239.0 / 255, 244.0 / 255));
    setAlwaysBounceVertical(true);
    // Installed here so the pan of every table skips the index strip.
    panGestureRecognizer().setDelegate(sharedIndexStripGate());
}

TableView::~TableView() = default;

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    geometryValid_ = false;
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    delegate_ = delegate;
    // The same delegate also receives the scroll view's callbacks.
    setScrollDelegate(delegate);
    geometryValid_ = false;
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setEstimatedRowHeight(double height) {
    estimatedRowHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    // The old header leaves the view tree before it is replaced. Layout runs at once so the new
    // one is framed without waiting for a pass.
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    geometryValid_ = false;
    layoutVisibleRows();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    geometryValid_ = false;
    layoutVisibleRows();
}

// ---- Cells ------------------------------------------------------------------------------------

void TableView::registerClass(const ViewClass& cellClass, const std::string& reuseIdentifier) {
    cells_.registerClass(reuseIdentifier, cellClass);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    // The two overloads differ only in the pool's policy for a missing cell: GivesNull here, Fails
    // in the index-path form.
    return cells_.dequeue(reuseIdentifier, ReusePool<TableViewCell>::Missing::GivesNull);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&) {
    return cells_.dequeue(reuseIdentifier, ReusePool<TableViewCell>::Missing::Fails);
}

std::size_t TableView::reusableCellCount() const { return cells_.count(); }

// ---- Placing rows ---------------------------------------------------------------------------

void TableView::enqueue(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell) {
    // The cell leaves the view tree and loses its delete handler before pooling, so a reused cell
    // cannot delete its former row. The delegate hears about it before the cell is pooled under
    // its own reuse identifier.
    cell->removeFromSuperview();
    cell->deleteHandler_ = nullptr;
    if (auto strongDelegate = delegate()) strongDelegate->didEndDisplayingCell(*this, *cell, indexPath);
    cells_.enqueue(cell->reuseIdentifier(), cell);
}

void TableView::configureForDisplay(TableViewCell& cell, const IndexPath& indexPath) {
    // Selection and editing are set on every configure, since a reused cell keeps whatever state
    // its previous row gave it.
    cell.setSelected(selectedRow_ == indexPath);
    bool editable = false;
    if (editing_) {
        auto source = dataSource();
        auto strongDelegate = delegate();
        // A row is editable only while editing and only when the data source allows it. A
        // delegate, if present, must also report Delete; without a delegate the data source alone
        // decides.
        editable = source && source->canEditRowAtIndexPath(*this, indexPath) &&
                   (!strongDelegate || strongDelegate->editingStyleForRowAtIndexPath(*this, indexPath) ==
                                           TableViewCellEditingStyle::Delete);
    }
    cell.setEditing(editable);
    ViewLink self = link();
    cell.deleteHandler_ = [self](TableViewCell& deleting) {
        // Does nothing once the link no longer yields a table.
        if (auto* table = static_cast<TableView*>(self.get())) table->commitDeletion(deleting);
    };
}

void TableView::layoutVisibleRows() {
    // Data source, delegate and setFrame calls below can cause layout again; nested calls return
    // here at once.
    if (placingRows_) return;
    placingRows_ = true;
    // A data source that throws must not leave the view unable to place its elements again.
    struct Reset {
        bool& flag;
        // Clears the flag on every exit, including a thrown exception.
        ~Reset() { flag = false; }
    } reset{placingRows_};
    ensureGeometry();
    Rect visible = bounds();
    auto source = dataSource();

    // Rows whose current frames intersect the bounds, in order.
    std::vector<IndexPath> wanted = rowsIntersecting(visible);
    for (int pass = 0; pass < kMaximumHeightPasses && !wanted.empty(); ++pass) {
        bool changed = false;
        for (long section = wanted.front().section; section <= wanted.back().section; ++section) {
            // Only the first and last sections are partial. With rows (1,5) to (3,2) wanted, this
            // resolves section 1 from row 5 to its end, all of section 2, and section 3 rows 0 to
            // 2.
            long first = section == wanted.front().section ? wanted.front().item : 0;
            long last = section == wanted.back().section ? wanted.back().item
                                                         : sections_[static_cast<std::size_t>(section)].rows() - 1;
            // Skips empty sections in the middle, where rows() - 1 is -1.
            if (last >= first) changed = resolveHeights(section, first, last) || changed;
        }
        if (!changed) break;
        wanted = rowsIntersecting(visible);
    }

    // Rows that left the view give their cells back first, so that the rows coming in reuse them.
    std::set<IndexPath> wantedSet(wanted.begin(), wanted.end());
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (wantedSet.count(it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        IndexPath leaving = it->first;
        // Erasing first gives the next iterator, so enqueue cannot invalidate it.
        it = visibleCells_.erase(it);
        enqueue(leaving, cell);
    }

    double width = visible.width();
    for (const IndexPath& indexPath : wanted) {
        Rect frame(0, sections_[static_cast<std::size_t>(indexPath.section)].rowTops[static_cast<std::size_t>(indexPath.item)],
                   width,
                   sections_[static_cast<std::size_t>(indexPath.section)].rowHeights[static_cast<std::size_t>(indexPath.item)]);
        auto existing = visibleCells_.find(indexPath);
        if (existing != visibleCells_.end()) {
            existing->second->setFrame(frame);
            continue;
        }
        // Without a data source no new cells can be made, so placement stops.
        if (!source) break;
        auto cell = source->cellForRowAtIndexPath(*this, indexPath);
        if (!cell) {
            logFormat(LogLevel::Error, "The table's data source gave no cell for row {}", describe(indexPath));
            // The row stays empty; it is not recorded as visible, so the next layout asks again.
            continue;
        }
        cell->setFrame(frame);
        configureForDisplay(*cell, indexPath);
        visibleCells_[indexPath] = cell;
        if (indexView_) {
            // Cells and headers go below the strip so it stays on top of them.
            insertSubviewBelow(cell, indexView_.get());
        } else {
            addSubview(cell);
        }
        // willDisplayCell comes after the cell is framed, configured and in the view tree.
        if (auto strongDelegate = delegate()) strongDelegate->willDisplayCell(*this, *cell, indexPath);
    }

    placeHeaders(visible);
    if (tableHeaderView_) {
        tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
    }
    if (tableFooterView_) {
        // The footer sits under the last section's bottom; with no sections, under the table
        // header, or at 0 without one.
        double top = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0) : sections_.back().bottom();
        tableFooterView_->setFrame(Rect(0, top, width, tableFooterView_->frame().height()));
    }
    placeIndexView();
}

// Headers are not pooled. For each section with a positive header height whose header rect
// intersects the bounds, the delegate's view is used first, then a default one if the section has
// a title. Headers that leave the bounds are removed and dropped. Each header sits at its
// section's top and scrolls with the content.
void TableView::placeHeaders(const Rect& visible) {
    auto source = dataSource();
    auto strongDelegate = delegate();
    std::set<long> wanted;
    for (std::size_t section = 0; section < sections_.size(); ++section) {
        const Section& entry = sections_[section];
        if (entry.headerHeight <= 0) continue;
        Rect frame(0, entry.top, visible.width(), entry.headerHeight);
        if (!frame.intersects(visible)) continue;
        auto key = static_cast<long>(section);
        wanted.insert(key);
        auto existing = visibleHeaders_.find(key);
        if (existing != visibleHeaders_.end()) {
            existing->second->setFrame(frame);
            continue;
        }
        std::shared_ptr<View> header;
        if (strongDelegate) header = strongDelegate->viewForHeaderInSection(*this, key);
        if (!header && entry.headerTitle) header = makeDefaultHeader(*entry.headerTitle, style_);
        if (!header) continue;
        header->setFrame(frame);
        if (indexView_) {
            insertSubviewBelow(header, indexView_.get());
        } else {
            addSubview(header);
        }
        visibleHeaders_[key] = header;
    }
    for (auto it = visibleHeaders_.begin(); it != visibleHeaders_.end();) {
        if (wanted.count(it->first)) {
            ++it;
        } else {
            it->second->removeFromSuperview();
            it = visibleHeaders_.erase(it);
        }
    }
}

void TableView::reloadIndexTitles() {
    auto source = dataSource();
    // Without a data source the title list is empty, which removes the strip.
    indexTitles_ = source ? source->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
    if (indexTitles_.empty()) {
        if (indexView_) indexView_->removeFromSuperview();
        indexView_.reset();
        return;
    }
    if (!indexView_) {
        ViewLink self = link();
        indexView_ = std::make_shared<TableSectionIndexView>([self](const std::string& title, long index) {
            if (auto* table = static_cast<TableView*>(self.get())) table->jumpToIndexTitle(title, index);
        });
        addSubview(indexView_);
    }
    // An existing strip gets the new titles too.
    indexView_->setTitles(indexTitles_);
}

void TableView::placeIndexView() {
    if (!indexView_) return;
    Rect visible = bounds();
    // The bounds origin follows the scroll offset, so recomputing this frame on each layout keeps
    // the strip fixed on the right edge of the screen.
    indexView_->setFrame(Rect(visible.maxX() - kSectionIndexWidth, visible.minY(), kSectionIndexWidth, visible.height()));
    bringSubviewToFront(indexView_.get());
}

void TableView::jumpToIndexTitle(const std::string& title, long index) {
    auto source = dataSource();
    if (!source) return;
    long section = source->sectionForSectionIndexTitle(*this, title, index);
    ensureGeometry();
    // A section the data source names outside the current sections is ignored.
    if (section < 0 || section >= static_cast<long>(sections_.size())) return;
    // Scrolls the section's top to the top edge, keeping x. Clamping can stop short for sections
    // near the end.
    Point offset = clampedOffset({contentOffset().x, sections_[static_cast<std::size_t>(section)].top});
    setContentOffset(offset);
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    layoutVisibleRows();
}

void TableView::contentOffsetDidChange(Point) { layoutVisibleRows(); }

void TableView::boundsSizeDidChange(Size oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    // The content size is refreshed only when the geometry is valid; otherwise it is left as it is
    // here.
    if (geometryValid_) setContentSize({bounds().width(), contentHeight()});
    layoutVisibleRows();
}

// ---- Visible rows ---------------------------------------------------------------------------

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    // Lays out first so the cells match the current bounds; they come in index-path order.
    layoutVisibleRows();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (auto& [indexPath, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutVisibleRows();
    std::vector<IndexPath> paths;
    for (auto& [indexPath, cell] : visibleCells_) paths.push_back(indexPath);
    return paths;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    // Does not lay out; rows not placed right now give null.
    auto found = visibleCells_.find(indexPath);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [indexPath, visible] : visibleCells_) {
        if (visible.get() == &cell) return indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureGeometry();
    // Probes a thin band at the point's y and ignores x. A point over no row gives nullopt.
    auto rows = rowsIntersecting(Rect(0, point.y, 1, 0.0001));
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::shared_ptr<View> TableView::headerViewForSection(long section) {
    auto found = visibleHeaders_.find(section);
    return found == visibleHeaders_.end() ? nullptr : found->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, Animated animated) {
    Rect row = rectForRowAtIndexPath(indexPath);
    // An index path with no row rect leaves the offset unchanged.
    if (row.isNull()) return;
    Rect visible = bounds();
    Point offset = visible.origin;
    switch (position) {
        case TableViewScrollPosition::Top: offset.y = row.minY(); break;
        // For a row from 400 to 444 in a 600-point view, 422 - 300 gives 122 before clamping.
        case TableViewScrollPosition::Middle: offset.y = row.midY() - visible.height() / 2; break;
        case TableViewScrollPosition::Bottom: offset.y = row.maxY() - visible.height(); break;
        case TableViewScrollPosition::None:
            // None moves only as far as needed to bring the row into view.
            scrollRectToVisible(row, animated);
            return;
    }
    setContentOffset(clampedOffset(offset), animated);
}

void TableView::describeFields(std::vector<std::string>& fields) const {
    ScrollView::describeFields(fields);
    fields.push_back(fmt::format("style={}", style_ == TableViewStyle::Plain ? "plain" : "grouped"));
}

}  // namespace platform::ui
