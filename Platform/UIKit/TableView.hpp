#pragma once
// A table: a vertical scroll view of rows in sections, in the plain or grouped style. Its data
// source gives the counts, the cells, header titles and the section index; its delegate gives
// heights (or estimates, replaced by real heights as rows come into view), header views and hears
// of selection and display. Only the rows that intersect the visible bounds have cells: cells that
// scroll out are recycled into a pool by reuse identifier, and `dequeueReusableCell` hands them out
// again after prepareForReuse (or makes a registered class). Rows are placed at once whenever the
// offset, the size or the data changes.
//
// A tap on a row highlights it while the finger is down and selects it on lift (unless a gesture
// recogniser took the touch). While editing, editable rows show a delete button that commits the
// deletion through the data source. The section index strip at the right edge jumps to the section
// the data source names for a title.
//
// Updates (insert/delete rows and sections, reload sections) expect the data source to have
// changed already; a count that does not add up is logged and the table reloads everything. The
// data source and the delegate are held weakly. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/UIKit/IndexPath.hpp"
#include "Platform/UIKit/ItemTouchTracker.hpp"
#include "Platform/UIKit/ReusePool.hpp"
#include "Platform/UIKit/ScrollView.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/Touch.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace platform::ui {

class TableView;
class TableSectionIndexView;

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5, Middle = 6, Automatic = 100 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1 };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView&, long section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, long /*section*/) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, long /*section*/) { return std::nullopt; }
    // The index strip's titles; none shows no strip.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual long sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, long index) { return index; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

// Optional answers are none when the delegate leaves the question to the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> estimatedHeightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, long /*section*/) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, long /*section*/) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long /*section*/) { return nullptr; }
    virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // The row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
};

class TableView : public ScrollView, public TouchResponder {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainHeaderHeight = 22;
    static constexpr double kGroupedHeaderHeight = 35;
    static constexpr double kGroupedSectionSpacing = 10;
    static constexpr double kSectionIndexWidth = 15;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain);
    TableView(const Rect& frame, TableViewStyle style);
    ~TableView() override;

    std::string className() const override { return "TableView"; }
    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    // The delegate is also the scroll delegate.
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    std::optional<Color> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> color) { separatorColor_ = color; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // ---- Cells ----------------------------------------------------------------------------
    void registerClass(const ViewClass& cellClass, const std::string& reuseIdentifier);
    // A recycled cell of that identifier, else a new one of the registered class, else none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // The same, but the identifier must be registered (a precondition).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    template <typename T>
    std::shared_ptr<T> dequeueReusableCellAs(const std::string& reuseIdentifier, const IndexPath& indexPath) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(reuseIdentifier, indexPath));
    }
    // Cells waiting in the reuse pool (all identifiers).
    std::size_t reusableCellCount() const;

    // ---- Data -----------------------------------------------------------------------------
    long numberOfSections();
    long numberOfRowsInSection(long section);
    void reloadData();
    void reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void insertSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    // Updates between these are applied together at endUpdates.
    void beginUpdates();
    void endUpdates();
    // The animation of the last update (the row-animation tag).
    std::optional<TableViewRowAnimation> lastUpdateAnimation() const { return lastUpdateAnimation_; }

    // ---- Geometry and visible rows --------------------------------------------------------
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The cell of a visible row.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    Rect rectForSection(long section);
    Rect rectForHeaderInSection(long section);
    Rect rectForFooterInSection(long section);
    // The header view shown for a visible section, if any.
    std::shared_ptr<View> headerViewForSection(long section);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, Animated animated);

    // ---- Selection and editing ------------------------------------------------------------
    std::optional<IndexPath> indexPathForSelectedRow() const { return selectedRow_; }
    // Selects in code: no delegate call, as on the platform.
    void selectRow(const std::optional<IndexPath>& indexPath, Animated animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& indexPath, Animated animated);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, Animated animated = Animated::No);

    // ---- Section index --------------------------------------------------------------------
    // The strip at the right edge (none while the data source gives no titles).
    TableSectionIndexView* sectionIndexView() const { return indexView_.get(); }
    const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }

    // ---- Touches and layout ---------------------------------------------------------------
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void layoutSubviews() override;
    void describeFields(std::vector<std::string>& fields) const override;

    // Places the rows for the current offset and size now.
    void layoutVisibleRows();

protected:
    void contentOffsetDidChange(Point previous) override;
    void boundsSizeDidChange(Size oldSize) override;

private:
    // Highlights or clears the cell of a row, when it is on screen.
    ItemTouchTracker::Highlight highlightRow();
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowHeights;
        std::vector<bool> heightIsEstimate;
        std::vector<double> rowTops;  // size rows + 1; absolute
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        long rows() const { return static_cast<long>(rowHeights.size()); }
        double bottom() const { return rowTops.back() + footerHeight; }
    };
    struct Update {
        enum class Kind { InsertRows, DeleteRows, ReloadRows, InsertSections, DeleteSections, ReloadSections };
        Kind kind;
        std::vector<IndexPath> rows;
        std::vector<long> sections;
    };

    void ensureGeometry();
    void rebuildGeometry();
    void recomputeOffsets(std::size_t fromSection);
    double contentHeight() const;
    double headerHeightFor(long section, const std::optional<std::string>& title);
    double footerHeightFor(long section, const std::optional<std::string>& title);
    bool resolveHeights(long section, long firstRow, long lastRow);
    std::vector<IndexPath> rowsIntersecting(const Rect& rect) const;
    void enqueue(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell);
    void configureForDisplay(TableViewCell& cell, const IndexPath& indexPath);
    void placeHeaders(const Rect& visible);
    void placeIndexView();
    void reloadIndexTitles();
    void applyUpdates(std::vector<Update> updates, TableViewRowAnimation animation);
    void recycleAllVisible();
    void selectRowByUser(const IndexPath& indexPath);
    void commitDeletion(TableViewCell& cell);
    void jumpToIndexTitle(const std::string& title, long index);
    bool isValid(const IndexPath& indexPath) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = kDefaultRowHeight;
    double estimatedRowHeight_ = 0;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    std::optional<Color> separatorColor_;
    bool allowsSelection_ = true;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;

    ReusePool<TableViewCell> cells_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::map<long, std::shared_ptr<View>> visibleHeaders_;
    std::vector<Section> sections_;
    bool geometryValid_ = false;
    bool placingRows_ = false;

    int updateDepth_ = 0;
    std::vector<Update> pendingUpdates_;
    std::optional<TableViewRowAnimation> pendingAnimation_;
    std::optional<TableViewRowAnimation> lastUpdateAnimation_;

    std::optional<IndexPath> selectedRow_;
    ItemTouchTracker touch_;
    bool editing_ = false;

    std::vector<std::string> indexTitles_;
    std::shared_ptr<TableSectionIndexView> indexView_;
};

}  // namespace platform::ui
