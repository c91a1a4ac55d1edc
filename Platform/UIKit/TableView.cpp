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
constexpr int kMaximumHeightPasses = 8;

// Keeps the table's pan from starting on the index strip, which follows the finger itself.
class IndexStripGate : public GestureRecognizerDelegate {
public:
    bool shouldReceiveTouch(GestureRecognizer&, const Touch& touch) override {
        for (View* view = touch.view.get(); view; view = view->superview()) {
            if (dynamic_cast<TableSectionIndexView*>(view)) return false;
        }
        return true;
    }
};

std::shared_ptr<IndexStripGate> sharedIndexStripGate() {
    static auto gate = std::make_shared<IndexStripGate>();
    return gate;
}

// The header a titled section gets when the delegate gives no view of its own.
class DefaultSectionHeader : public View {
public:
    DefaultSectionHeader(const std::string& title, TableViewStyle style) : label_(std::make_shared<Label>()) {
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
    panGestureRecognizer().setDelegate(sharedIndexStripGate());
}

TableView::~TableView() = default;

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    geometryValid_ = false;
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    delegate_ = delegate;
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
    if (cellClass.isValid()) {
        registeredClasses_[reuseIdentifier] = cellClass;
    } else {
        registeredClasses_.erase(reuseIdentifier);
    }
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    auto pool = reusePool_.find(reuseIdentifier);
    if (pool != reusePool_.end() && !pool->second.empty()) {
        auto cell = pool->second.back();
        pool->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto registered = registeredClasses_.find(reuseIdentifier);
    if (registered == registeredClasses_.end()) return nullptr;
    auto cell = registered->second.makeAs<TableViewCell>();
    if (!cell) {
        logFormat(LogLevel::Error, "The class {} registered for \"{}\" does not make table cells", registered->second.name(),
                  reuseIdentifier);
        return nullptr;
    }
    cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&) {
    requireParameter(registeredClasses_.count(reuseIdentifier) > 0 ||
                         (reusePool_.count(reuseIdentifier) > 0 && !reusePool_[reuseIdentifier].empty()),
                     "a class is registered for the reuse identifier");
    return dequeueReusableCell(reuseIdentifier);
}

std::size_t TableView::reusableCellCount() const {
    std::size_t count = 0;
    for (const auto& [identifier, cells] : reusePool_) count += cells.size();
    return count;
}

// ---- Geometry -------------------------------------------------------------------------------

double TableView::headerHeightFor(long section, const std::optional<std::string>& title) {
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
            if (strongDelegate) estimate = strongDelegate->estimatedHeightForRowAtIndexPath(*this, indexPath);
            if (!estimate && estimatedRowHeight_ > 0) estimate = estimatedRowHeight_;
            if (estimate) {
                entry.rowHeights[static_cast<std::size_t>(row)] = std::max(0.0, *estimate);
                entry.heightIsEstimate[static_cast<std::size_t>(row)] = true;
                continue;
            }
            if (strongDelegate) {
                if (auto height = strongDelegate->heightForRowAtIndexPath(*this, indexPath)) {
                    entry.rowHeights[static_cast<std::size_t>(row)] = std::max(0.0, *height);
                }
            }
        }
    }
    recomputeOffsets(0);
    geometryValid_ = true;
    reloadIndexTitles();
}

void TableView::recomputeOffsets(std::size_t fromSection) {
    double top = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    if (fromSection > 0 && fromSection <= sections_.size()) top = sections_[fromSection - 1].bottom();
    for (std::size_t index = fromSection; index < sections_.size(); ++index) {
        Section& entry = sections_[index];
        entry.top = top;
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
    double height = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0) : sections_.back().bottom();
    if (tableFooterView_) height += tableFooterView_->frame().height();
    return height;
}

void TableView::ensureGeometry() {
    if (!geometryValid_) rebuildGeometry();
}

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

std::vector<IndexPath> TableView::rowsIntersecting(const Rect& rect) const {
    std::vector<IndexPath> result;
    if (rect.height() <= 0) return result;
    double top = rect.minY();
    double bottom = rect.maxY();
    for (std::size_t section = 0; section < sections_.size(); ++section) {
        const Section& entry = sections_[section];
        if (entry.rowTops.back() <= top || entry.rowTops.front() >= bottom) continue;
        // First row whose bottom lies below the rectangle's top.
        auto first = std::upper_bound(entry.rowTops.begin() + 1, entry.rowTops.end(), top);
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

// ---- Placing rows ---------------------------------------------------------------------------

void TableView::enqueue(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->deleteHandler_ = nullptr;
    if (auto strongDelegate = delegate()) strongDelegate->didEndDisplayingCell(*this, *cell, indexPath);
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::configureForDisplay(TableViewCell& cell, const IndexPath& indexPath) {
    cell.setSelected(selectedRow_ == indexPath);
    bool editable = false;
    if (editing_) {
        auto source = dataSource();
        auto strongDelegate = delegate();
        editable = source && source->canEditRowAtIndexPath(*this, indexPath) &&
                   (!strongDelegate || strongDelegate->editingStyleForRowAtIndexPath(*this, indexPath) ==
                                           TableViewCellEditingStyle::Delete);
    }
    cell.setEditing(editable);
    ViewLink self = link();
    cell.deleteHandler_ = [self](TableViewCell& deleting) {
        if (auto* table = static_cast<TableView*>(self.get())) table->commitDeletion(deleting);
    };
}

void TableView::layoutVisibleRows() {
    if (placingRows_) return;
    placingRows_ = true;
    // A data source that throws must not leave the view unable to place its elements again.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{placingRows_};
    ensureGeometry();
    Rect visible = bounds();
    auto source = dataSource();

    std::vector<IndexPath> wanted = rowsIntersecting(visible);
    for (int pass = 0; pass < kMaximumHeightPasses && !wanted.empty(); ++pass) {
        bool changed = false;
        for (long section = wanted.front().section; section <= wanted.back().section; ++section) {
            long first = section == wanted.front().section ? wanted.front().item : 0;
            long last = section == wanted.back().section ? wanted.back().item
                                                         : sections_[static_cast<std::size_t>(section)].rows() - 1;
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
        if (!source) break;
        auto cell = source->cellForRowAtIndexPath(*this, indexPath);
        if (!cell) {
            logFormat(LogLevel::Error, "The table's data source gave no cell for row {}", describe(indexPath));
            continue;
        }
        cell->setFrame(frame);
        configureForDisplay(*cell, indexPath);
        visibleCells_[indexPath] = cell;
        if (indexView_) {
            insertSubviewBelow(cell, indexView_.get());
        } else {
            addSubview(cell);
        }
        if (auto strongDelegate = delegate()) strongDelegate->willDisplayCell(*this, *cell, indexPath);
    }

    placeHeaders(visible);
    if (tableHeaderView_) {
        tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
    }
    if (tableFooterView_) {
        double top = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0) : sections_.back().bottom();
        tableFooterView_->setFrame(Rect(0, top, width, tableFooterView_->frame().height()));
    }
    placeIndexView();
}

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
    indexView_->setTitles(indexTitles_);
}

void TableView::placeIndexView() {
    if (!indexView_) return;
    Rect visible = bounds();
    indexView_->setFrame(Rect(visible.maxX() - kSectionIndexWidth, visible.minY(), kSectionIndexWidth, visible.height()));
    bringSubviewToFront(indexView_.get());
}

void TableView::jumpToIndexTitle(const std::string& title, long index) {
    auto source = dataSource();
    if (!source) return;
    long section = source->sectionForSectionIndexTitle(*this, title, index);
    ensureGeometry();
    if (section < 0 || section >= static_cast<long>(sections_.size())) return;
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
    if (geometryValid_) setContentSize({bounds().width(), contentHeight()});
    layoutVisibleRows();
}

// ---- Data -----------------------------------------------------------------------------------

void TableView::recycleAllVisible() {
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
    if (selectedRow_ && !isValid(*selectedRow_)) selectedRow_.reset();
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisibleRows();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    auto updates = std::move(pendingUpdates_);
    pendingUpdates_.clear();
    auto animation = pendingAnimation_.value_or(TableViewRowAnimation::Automatic);
    pendingAnimation_.reset();
    applyUpdates(std::move(updates), animation);
}

void TableView::reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation) {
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
    if (!geometryValid_) {
        reloadData();
        return;
    }
    ListUpdate batch;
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
        if (auto mapped = batch.mapIndexPath(indexPath)) {
            moved[*mapped] = cell;
        } else {
            enqueue(indexPath, cell);
        }
    }
    visibleCells_ = std::move(moved);
    for (auto& [section, header] : visibleHeaders_) header->removeFromSuperview();
    visibleHeaders_.clear();
    if (selectedRow_) selectedRow_ = batch.mapIndexPath(*selectedRow_);
    rebuildGeometry();
    for (auto& [indexPath, cell] : visibleCells_) configureForDisplay(*cell, indexPath);
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisibleRows();
}

// ---- Visible rows ---------------------------------------------------------------------------

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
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
    if (row.isNull()) return;
    Rect visible = bounds();
    Point offset = visible.origin;
    switch (position) {
        case TableViewScrollPosition::Top: offset.y = row.minY(); break;
        case TableViewScrollPosition::Middle: offset.y = row.midY() - visible.height() / 2; break;
        case TableViewScrollPosition::Bottom: offset.y = row.maxY() - visible.height(); break;
        case TableViewScrollPosition::None:
            scrollRectToVisible(row, animated);
            return;
    }
    setContentOffset(clampedOffset(offset), animated);
}

// ---- Selection and editing ----------------------------------------------------------------

void TableView::selectRow(const std::optional<IndexPath>& indexPath, Animated animated, TableViewScrollPosition position) {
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
    if (strongDelegate) target = strongDelegate->willSelectRowAtIndexPath(*this, tapped);
    if (!target || !isValid(*target)) return;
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
    for (auto& [indexPath, cell] : visibleCells_) configureForDisplay(*cell, indexPath);
}

void TableView::commitDeletion(TableViewCell& cell) {
    auto indexPath = indexPathForCell(cell);
    auto source = dataSource();
    if (!indexPath || !source) return;
    source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *indexPath);
}

// ---- Touches --------------------------------------------------------------------------------

void TableView::touchesBegan(const Touch& touch) {
    touchedRow_.reset();
    if (!allowsSelection_ || editing_) return;
    Point point = touch.locationInView(this);
    touchStart_ = point;
    auto indexPath = indexPathForRowAtPoint(point);
    if (!indexPath) return;
    auto strongDelegate = delegate();
    if (strongDelegate && !strongDelegate->shouldHighlightRowAtIndexPath(*this, *indexPath)) return;
    touchedRow_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(*indexPath)) cell->setHighlighted(true);
}

void TableView::touchesMoved(const Touch& touch) {
    if (!touchedRow_) return;
    Point point = touch.locationInView(this);
    if (std::hypot(point.x - touchStart_.x, point.y - touchStart_.y) <= PanGestureRecognizer::kHysteresis) return;
    if (auto cell = cellForRowAtIndexPath(*touchedRow_)) cell->setHighlighted(false);
    touchedRow_.reset();
}

void TableView::touchesEnded(const Touch&) {
    if (!touchedRow_) return;
    IndexPath tapped = *touchedRow_;
    touchedRow_.reset();
    if (auto cell = cellForRowAtIndexPath(tapped)) cell->setHighlighted(false);
    selectRowByUser(tapped);
}

void TableView::touchesCancelled(const Touch&) {
    if (!touchedRow_) return;
    if (auto cell = cellForRowAtIndexPath(*touchedRow_)) cell->setHighlighted(false);
    touchedRow_.reset();
}

void TableView::describeFields(std::vector<std::string>& fields) const {
    ScrollView::describeFields(fields);
    fields.push_back(fmt::format("style={}", style_ == TableViewStyle::Plain ? "plain" : "grouped"));
}

}  // namespace platform::ui
