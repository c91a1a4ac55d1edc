// Table views: rows placed from the bounds, cells recycled while scrolling, selection by tap,
// the section index, updates and editing.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/TableSectionIndexView.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Counts the cells alive, so that tests can see recycling.
class CountedCell : public TableViewCell {
public:
    // Both counters are static and reset in SetUp. alive drops in the destructor, so it counts the
    // cells that exist right now, while made only grows and counts every construction in the test.
    static inline int alive = 0;
    static inline int made = 0;
    CountedCell() {
        ++alive;
        ++made;
    }
    ~CountedCell() override { --alive; }
    // The base preparation runs first; reuses then lets a test see that a dequeued cell was
    // recycled rather than newly built.
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;
};

// A single object serves as both data source and delegate. Its fields either set what the table is
// told or record what the table reported, so tests configure it before attach() and read it
// afterwards.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // One section of 1000 rows by default. The number of sections is the size of this vector, and
    // tests replace it before attach() or before an update.
    std::vector<long> counts{1000};
    std::vector<std::string> indexTitles;
    std::map<std::string, long> sectionForTitle;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> committed;
    std::map<IndexPath, double> heights;
    std::map<long, std::string> headerTitles;
    std::map<long, double> headerHeights;
    int heightQuestions = 0;

    // A section missing from the map returns nullopt, so the table uses its default; an entry with
    // an empty string still counts as a title.
    std::optional<std::string> titleForHeaderInSection(TableView&, long section) override {
        auto found = headerTitles.find(section);
        if (found == headerTitles.end()) return std::nullopt;
        return found->second;
    }
    std::optional<double> heightForHeaderInSection(TableView&, long section) override {
        auto found = headerHeights.find(section);
        if (found == headerHeights.end()) return std::nullopt;
        return found->second;
    }

    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(counts.size()); }
    long numberOfRowsInSection(TableView&, long section) override { return counts[static_cast<std::size_t>(section)]; }
    // Cells come from the reuse queue under "Cell", the identifier registered for CountedCell in
    // SetUp. The label is rewritten every time, so a recycled cell never shows its previous row.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        auto cell = table.dequeueReusableCell("Cell", indexPath);
        cell->textLabel()->setText(describe(indexPath));
        return cell;
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return indexTitles; }
    // operator[] inserts 0 for a title that is not in the map, so an unknown title jumps to the
    // first section.
    long sectionForSectionIndexTitle(TableView&, const std::string& title, long) override { return sectionForTitle[title]; }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override { selected.push_back(indexPath); }
    void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath& indexPath) override {
        committed.push_back(indexPath);
    }
    // Every query is counted, including rows with no entry, so tests can see how many rows were
    // measured. Returning nullopt leaves a row at the default or estimated height.
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) override {
        ++heightQuestions;
        auto found = heights.find(indexPath);
        if (found == heights.end()) return std::nullopt;
        return found->second;
    }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        CountedCell::alive = 0;
        CountedCell::made = 0;
        // The table is 440 points high, so ten 44-point rows fill it exactly whenever the offset
        // is a multiple of 44.
        window = std::make_shared<Window>(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        table = std::make_shared<TableView>(Rect(0, 0, 320, 440), TableViewStyle::Plain);
        table->registerClass(ViewClass::of<CountedCell>(), "Cell");
        rows = std::make_shared<Rows>();
        window->addSubview(table);
    }

    // Data source and delegate are set before reloadData so the reload reads the current counts;
    // tests change rows first and then call attach().
    void attach() {
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->reloadData();
    }

    VirtualTimeScope time;
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows;
};

TEST_F(TableViewTest, PlacesCellsOnlyForTheRowsInView) {
    attach();
    // 1000 rows at the default height of 44 give 44000 points of content, whether or not cells
    // exist for those rows.
    EXPECT_EQ(table->contentSize().height, 1000 * 44);
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_EQ(visible.size(), 10u);  // 440 / 44
    EXPECT_EQ(visible.front(), (IndexPath{0, 0}));
    EXPECT_EQ(visible.back(), (IndexPath{0, 9}));
    // Row 3 starts at 3 × 44 = 132 and spans the table's full width of 320.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), Rect(0, 132, 320, 44));
}

TEST_F(TableViewTest, ScrollingAThousandRowsRecyclesCells) {
    attach();
    int maximumAlive = 0;
    // Steps of 7 are not a multiple of 44, so most offsets leave a row partly visible at each
    // edge, which is the case that needs the most cells.
    for (double offset = 0; offset <= table->maximumContentOffset().y; offset += 7) {
        table->setContentOffset({0, offset});
        maximumAlive = std::max(maximumAlive, CountedCell::alive);
    }
    // Ten rows fit; a row partly in view at each end makes eleven.
    EXPECT_LE(maximumAlive, 11 + 1);
    // Twelve cell constructions at most serve all 1000 rows, because each cell that scrolls out is
    // reused.
    EXPECT_LE(CountedCell::made, 12);
    auto last = table->indexPathsForVisibleRows();
    EXPECT_EQ(last.back(), (IndexPath{0, 999}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 999})->textLabel()->text(), "[0, 999]");
}

TEST_F(TableViewTest, RecycledCellsArePreparedForReuse) {
    attach();
    auto first = std::dynamic_pointer_cast<CountedCell>(table->cellForRowAtIndexPath({0, 0}));
    // 44 × 20 = 880 puts row 20 at the top, well past the ten rows shown at the start, so every
    // original cell is recycled once.
    table->setContentOffset({0, 44 * 20});
    // Every row left the view, so the first cell now shows one of the rows that came in.
    EXPECT_EQ(first->reuses, 1);
    auto shown = table->indexPathForCell(*first);
    ASSERT_TRUE(shown.has_value());
    EXPECT_GE(shown->item, 20);
    EXPECT_EQ(first->textLabel()->text(), describe(*shown));
    // The ten cells built for the first screen are enough here, because an offset that is a
    // multiple of 44 shows no partial row.
    EXPECT_EQ(CountedCell::made, 10);
}

TEST_F(TableViewTest, TapOnARowSelectsIt) {
    attach();
    auto cell = table->cellForRowAtIndexPath({0, 2});
    TouchInput::tap(*cell);
    ASSERT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(rows->selected.front(), (IndexPath{0, 2}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(cell->isSelected());
}

TEST_F(TableViewTest, ADragScrollsWithoutSelecting) {
    attach();
    // A 200-point upward drag moves the offset by 200. A moving touch counts as a scroll, so
    // nothing is selected, and dragging has ended by the time the call returns.
    TouchInput::drag(*table, {160, 300}, {0, -200});
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_EQ(table->contentOffset().y, 200);
    EXPECT_FALSE(table->isDragging());
}

// A recogniser that never begins leaves the tap to the table.
class RefusingTableDelegate : public GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

// The recogniser is asked once whether it should begin. Because it refuses, its action never fires
// and the touch goes on to the table's own selection of row 1.
TEST_F(TableViewTest, ARecognizerThatRefusesToBeginLetsTheTapSelect) {
    attach();
    auto cell = table->cellForRowAtIndexPath({0, 1});
    int fired = 0;
    auto recognizer = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++fired; });
    auto refusing = std::make_shared<RefusingTableDelegate>();
    recognizer->setDelegate(refusing);
    addGestureRecognizer(cell->contentView(), recognizer);
    TouchInput::tap(cell->contentView());
    EXPECT_EQ(refusing->asked, 1);
    EXPECT_EQ(fired, 0);
    ASSERT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(rows->selected.front(), (IndexPath{0, 1}));
}

TEST_F(TableViewTest, ARecognizerThatBeginsTakesTheTapFromSelection) {
    attach();
    auto cell = table->cellForRowAtIndexPath({0, 1});
    int fired = 0;
    // With no refusing delegate, the tap recogniser on the content view claims the touch, so the
    // table never selects a row.
    addGestureRecognizer(cell->contentView(), std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++fired; }));
    TouchInput::tap(cell->contentView());
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(rows->selected.empty());
}

TEST_F(TableViewTest, AnIndexTitleJumpsToItsSection) {
    rows->counts = {30, 30, 30};
    rows->indexTitles = {"A", "B", "C"};
    rows->sectionForTitle = {{"A", 0}, {"B", 1}, {"C", 2}};
    attach();
    auto* strip = table->sectionIndexView();
    ASSERT_NE(strip, nullptr);
    // Tapping the centre of the second title maps through sectionForSectionIndexTitle to section
    // 1, and the table scrolls so that section's top is at the top of the view.
    TouchInput::tap(*strip, strip->rectForTitleAtIndex(1).center());
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(1).minY());
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{1, 0}));
}

TEST_F(TableViewTest, InsertingAndDeletingRowsMovesVisibleCells) {
    rows->counts = {5};
    attach();
    auto third = table->cellForRowAtIndexPath({0, 2});
    rows->counts = {6};
    // The count is changed to 6 before the insert so the numbers agree. The cell that showed row 2
    // is kept and moves to row 3 rather than being rebuilt.
    table->insertRows({{0, 0}}, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), third);
    EXPECT_EQ(table->lastUpdateAnimation(), TableViewRowAnimation::Fade);
    rows->counts = {5};
    // Deleting row 3 removes that very cell, so whatever now shows row 3 is a different cell.
    table->deleteRows({{0, 3}}, TableViewRowAnimation::Left);
    EXPECT_NE(table->cellForRowAtIndexPath({0, 3}), third);
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
}

TEST_F(TableViewTest, AnUpdateThatDoesNotAddUpReloadsEverything) {
    rows->counts = {5};
    attach();
    rows->counts = {9};
    // One insert into 5 rows should give 6, but the data source now says 9. Because the update
    // does not add up, the table reloads from the data source instead.
    table->insertRows({{0, 0}}, TableViewRowAnimation::None);
    EXPECT_EQ(table->numberOfRowsInSection(0), 9);
}

TEST_F(TableViewTest, EditingShowsADeleteButtonThatCommits) {
    rows->counts = {3};
    attach();
    // Editing gives each cell a delete confirmation button. The layout pass gives the button its
    // frame before the tap, and the tap reports row 1 to commitEditingStyle.
    table->setEditing(true);
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    table->layoutIfNeeded();
    TouchInput::tap(*cell->deleteConfirmationButton());
    ASSERT_EQ(rows->committed.size(), 1u);
    EXPECT_EQ(rows->committed.front(), (IndexPath{0, 1}));
}

TEST_F(TableViewTest, SectionHeadersTakeTheirTitlesAndHeights) {
    rows->counts = {2, 2, 2};
    // Section 0 has a title, section 1 has only a height of 10, and section 2 has an empty title,
    // which still gets the plain default height. Row 0 of section 0 starts just below its header.
    rows->headerTitles = {{0, "Featured"}, {2, ""}};
    rows->headerHeights = {{1, 10}};
    attach();
    EXPECT_EQ(table->rectForHeaderInSection(0), Rect(0, 0, 320, TableView::kPlainHeaderHeight));
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 10);
    EXPECT_EQ(table->rectForHeaderInSection(2).height(), TableView::kPlainHeaderHeight);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), TableView::kPlainHeaderHeight);
    auto header = table->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frame(), table->rectForHeaderInSection(0));
    // A plain section with neither title nor height has no header.
    rows->headerHeights.clear();
    table->reloadData();
    // With the heights cleared, section 1 has neither a title nor a height, so its header rect is
    // zero high.
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 0);
}

TEST_F(TableViewTest, ReloadingASectionAsksForItsCellsAgain) {
    rows->counts = {2, 2};
    attach();
    auto kept = table->cellForRowAtIndexPath({0, 0});
    auto reloaded = table->cellForRowAtIndexPath({1, 0});
    rows->counts = {2, 3};
    // Only section 1 is reloaded: section 0 keeps its cell object, while section 1 re-reads its
    // count of 3 and builds its new third row.
    table->reloadSections({1}, TableViewRowAnimation::Automatic);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), kept);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 2})->textLabel()->text(), "[1, 2]");
    EXPECT_EQ(table->lastUpdateAnimation(), TableViewRowAnimation::Automatic);
}

TEST_F(TableViewTest, ScrollToRowPutsItAtThePosition) {
    attach();
    table->scrollToRowAtIndexPath({0, 100}, TableViewScrollPosition::Top, Animated::No);
    // Top aligns the row with the top of the view: 100 × 44 = 4400.
    EXPECT_EQ(table->contentOffset().y, 4400);
    table->scrollToRowAtIndexPath({0, 100}, TableViewScrollPosition::Middle, Animated::No);
    // Middle centres the row in the 440-point view: the row top of 4400, plus half a row (22),
    // minus half the view (220), gives 4202.
    EXPECT_EQ(table->contentOffset().y, 4400 + 22 - 220);
    table->scrollToRowAtIndexPath({0, 999}, TableViewScrollPosition::Top, Animated::No);
    // Row 999 cannot reach the top because the content ends first, so the offset stops at the
    // maximum, 44000 − 440 = 43560.
    EXPECT_EQ(table->contentOffset(), table->maximumContentOffset());
}

TEST_F(TableViewTest, EstimatedHeightsGiveWayToRealOnesInView) {
    rows->counts = {100};
    rows->heights = {{{0, 0}, 100}, {{0, 1}, 100}};
    // Row 1 starts at row 0's real height of 100 rather than at the estimate of 44.
    table->setEstimatedRowHeight(44);
    attach();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), Rect(0, 100, 320, 100));
    // Rows far below keep their estimate until they come into view.
    EXPECT_LT(rows->heightQuestions, 20);
}

}  // namespace
}  // namespace platform::ui
