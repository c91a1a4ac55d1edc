// Collection views and the flow layout: packing, elements in a rectangle, reuse, hit lookups,
// scrolling to items, supplementary headers, custom attributes and the rest offset of a fling.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Registered under the section-header kind in SetUp, so header dequeues for that kind hand out
// this class.
class Header : public CollectionReusableView {};

// Acts as both data source and flow delegate: counts holds one item count per section, so its size
// is the section count, and each selection is recorded in selected for the tests to inspect.
class Items : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    // One section of 100 items unless a test replaces it before attach.
    std::vector<long> counts{100};
    std::vector<IndexPath> selected;
    bool headers = false;

    long numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<long>(counts.size()); }
    // operator[] on counts, so section must be below counts.size().
    long numberOfItemsInSection(CollectionView&, long section) override { return counts[static_cast<std::size_t>(section)]; }
    // Cells and headers both come from the reuse queues under the identifiers registered in SetUp,
    // which is what lets the scrolling test count recycled cells.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) override {
        return view.dequeueReusableCell("Item", indexPath);
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& view, const std::string& kind,
                                                                              const IndexPath& indexPath) override {
        return view.dequeueReusableSupplementaryView(kind, "Header", indexPath);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override { selected.push_back(indexPath); }
};

class CollectionViewTest : public ::testing::Test {
protected:
    // Shared setup: 100×100 items, 5 points between items in a line, 10 between lines and no
    // section inset, in a 320×480 view filling the window; the data source is attached later by
    // attach so tests can change counts, insets or the layout first.
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        layout = std::make_shared<CollectionViewFlowLayout>();
        layout->setItemSize({100, 100});
        layout->setMinimumInteritemSpacing(5);
        layout->setMinimumLineSpacing(10);
        layout->setSectionInset({0, 0, 0, 0});
        view = std::make_shared<CollectionView>(Rect(0, 0, 320, 480), layout);
        view->registerClass(ViewClass::of<CollectionViewCell>(), "Item");
        view->registerClassForSupplementaryView(ViewClass::of<Header>(), kCollectionElementKindSectionHeader, "Header");
        items = std::make_shared<Items>();
        window->addSubview(view);
    }

    // Call after changing counts or layout settings, since reloadData is what makes the view read
    // them.
    void attach() {
        view->setDataSource(items);
        view->setDelegate(items);
        view->reloadData();
    }

    // IndexPath is built section first, so frameOf(3) asks for {0, 3}.
    Rect frameOf(long item, long section = 0) { return view->layoutAttributesForItemAtIndexPath({section, item})->frame(); }

    // Declared first, so it is built before the window and views and destroyed after them.
    VirtualTimeScope time;
    std::shared_ptr<Window> window;
    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<CollectionView> view;
    std::shared_ptr<Items> items;
};

TEST_F(CollectionViewTest, FlowLayoutPacksItemsToTheLeftWithTheSpacings) {
    attach();
    // Three 100-point items and two 5-point gaps fit in 320; the fourth starts the next line.
    EXPECT_EQ(frameOf(0), Rect(0, 0, 100, 100));
    EXPECT_EQ(frameOf(1), Rect(105, 0, 100, 100));
    EXPECT_EQ(frameOf(2), Rect(210, 0, 100, 100));
    EXPECT_EQ(frameOf(3), Rect(0, 110, 100, 100));
    // 100 items at three a line make 34 lines, the last holding item 99 alone; 34 lines of 100
    // with 33 gaps of 10 give 34 × 110 − 10 = 3730.
    EXPECT_EQ(view->contentSize(), (Size{320, 34 * 110 - 10}));
}

TEST_F(CollectionViewTest, FlowLayoutLinesFitWithinTheContentInsets) {
    // Insets of 10 on each side leave 300 points: 100 + 5 + 100 = 205 fits, a third item would
    // need 310.
    view->setContentInset({0, 10, 0, 10});
    attach();
    // 300 points are left: two items a line, and the content is as wide as the room.
    EXPECT_EQ(frameOf(1), Rect(105, 0, 100, 100));
    EXPECT_EQ(frameOf(2), Rect(0, 110, 100, 100));
    EXPECT_EQ(view->contentSize().width, 300);
    // Clearing the insets and laying out again brings back three a line, so the layout follows the
    // current insets.
    view->setContentInset({});
    view->layoutIfNeeded();
    EXPECT_EQ(frameOf(2), Rect(210, 0, 100, 100));
}

TEST_F(CollectionViewTest, SectionInsetsAndHeadersFrameEachSection) {
    items->counts = {2, 2};
    // Read as top 10, left 20, bottom 30, right 20: items start at x 20 and y 40 + 10 = 50, and
    // the 280 points left hold two items a line.
    layout->setSectionInset({10, 20, 30, 20});
    layout->setHeaderReferenceSize({0, 40});
    attach();
    EXPECT_EQ(frameOf(0, 0), Rect(20, 50, 100, 100));
    EXPECT_EQ(frameOf(1, 0), Rect(125, 50, 100, 100));
    // Section 0 takes header 40, top inset 10, one line of 100 and bottom inset 30, which is 180;
    // section 1's first item sits a further 40 + 10 below, at 230.
    double secondTop = 40 + 10 + 100 + 30;
    EXPECT_EQ(frameOf(0, 1), Rect(20, secondTop + 40 + 10, 100, 100));
    auto header = view->supplementaryViewForElementKind(kCollectionElementKindSectionHeader, {0, 0});
    ASSERT_NE(header, nullptr);
    // The header spans the full 320 width, unaffected by the section's left and right insets.
    EXPECT_EQ(header->frame(), Rect(0, 0, 320, 40));
}

TEST_F(CollectionViewTest, ElementsInARectLeaveOutItemsThatOnlyTouchItsEdge) {
    attach();
    // The first line covers y 0 to 100, so this rect holds items 0 to 2 and no others.
    auto inRect = layout->layoutAttributesForElementsInRect(Rect(0, 0, 320, 100));
    ASSERT_EQ(inRect.size(), 3u);
    // y 100 to 110 is the line gap, meeting the first line's bottom and the second line's top only
    // at their edges.
    auto touching = layout->layoutAttributesForElementsInRect(Rect(0, 100, 320, 10));
    EXPECT_TRUE(touching.empty());
    // x 100 to 105 is the gap between items 0 and 1, touching each at one edge.
    auto edgeOfSecond = layout->layoutAttributesForElementsInRect(Rect(100, 0, 5, 50));
    EXPECT_TRUE(edgeOfSecond.empty());
}

TEST_F(CollectionViewTest, ScrollingRecyclesCells) {
    attach();
    // Largest number of cells alive at once: visible ones plus ones waiting for reuse.
    std::size_t most = 0;
    // Steps of 13 land at many positions within the 110-point line stride, from the top up to the
    // maximum offset.
    for (double offset = 0; offset <= view->maximumContentOffset().y; offset += 13) {
        view->setContentOffset({0, offset});
        most = std::max(most, view->visibleCells().size() + view->reusableViewCount());
    }
    // Five lines of three fit in 480 points at most, six when a line is cut at each end.
    EXPECT_LE(most, 18u + 3u);
    // The loop ends within 13 points of the bottom, so the last line, item 99 alone, is on screen
    // and last in the visible list.
    EXPECT_EQ(view->indexPathsForVisibleItems().back(), (IndexPath{0, 99}));
}

TEST_F(CollectionViewTest, ItemAtPointAndTapSelection) {
    attach();
    // (150, 120) lies in the second column (x 105 to 205) of the second line (y 110 to 210): item
    // 3 + 1 = 4.
    EXPECT_EQ(view->indexPathForItemAtPoint({150, 120}), (IndexPath{0, 4}));
    EXPECT_FALSE(view->indexPathForItemAtPoint({102, 50}).has_value());  // in the gap
    // Tapping the cell reaches the delegate's didSelectItemAtIndexPath and also marks the cell
    // selected.
    TouchInput::tap(*view->cellForItemAtIndexPath({0, 4}));
    ASSERT_EQ(items->selected.size(), 1u);
    EXPECT_EQ(items->selected.front(), (IndexPath{0, 4}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 4})->isSelected());
}

TEST_F(CollectionViewTest, ScrollToItemCentresIt) {
    // Set before attach so the first reload lays items out along x.
    layout->setScrollDirection(ScrollDirection::Horizontal);
    attach();
    view->scrollToItemAtIndexPath({0, 30}, CollectionViewScrollPosition::CenteredHorizontally, Animated::No);
    Rect frame = frameOf(30);
    // Centring puts the item's middle at half the 320-point width, hence midX − 160; the expected
    // value comes from the layout's own frame for item 30.
    EXPECT_EQ(view->contentOffset().x, frame.midX() - 160);
}

TEST_F(CollectionViewTest, InsertingASectionKeepsCellsOfTheOthers) {
    items->counts = {3};
    attach();
    // Kept so the identity check below can tell the existing cell was moved, not made again.
    auto first = view->cellForItemAtIndexPath({0, 0});
    items->counts = {2, 3};
    // The data source already reports two sections when insertSections runs; the old section 0
    // becomes section 1.
    view->insertSections({0});
    // Comparing shared_ptrs checks identity: the same cell now answers for {1, 0}.
    EXPECT_EQ(view->cellForItemAtIndexPath({1, 0}), first);
    EXPECT_EQ(view->numberOfSections(), 2);
}

// A layout whose attributes carry a value of their own and which records the rest-offset question.
class FadeAttributes : public LayoutAttributes {
public:
    // Defaults to 0, so a 0.5 seen later can only come from SnappingLayout.
    double fade = 0;
    // Copying through the derived type keeps fade and the dynamic class, which the copy test
    // checks with dynamic_cast.
    std::shared_ptr<LayoutAttributes> copy() const override { return std::make_shared<FadeAttributes>(*this); }
};

class FadeCell : public CollectionViewCell {
public:
    // −1 means no FadeAttributes has reached the cell; the cast below leaves it untouched for
    // plain LayoutAttributes.
    double appliedFade = -1;
    void applyLayoutAttributes(const LayoutAttributes& attributes) override {
        if (auto* fade = dynamic_cast<const FadeAttributes*>(&attributes)) appliedFade = fade->fade;
    }
};

class SnappingLayout : public CollectionViewFlowLayout {
public:
    // Each call to targetContentOffsetForProposedContentOffset appends its proposed offset and
    // velocity.
    std::vector<std::pair<Point, Point>> questions;
    // Has the base layout hand out FadeAttributes, which the static_cast below depends on.
    std::shared_ptr<LayoutAttributes> makeLayoutAttributes() const override { return std::make_shared<FadeAttributes>(); }
    std::vector<std::shared_ptr<LayoutAttributes>> layoutAttributesForElementsInRect(const Rect& rect) override {
        auto list = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
        // Every element handed back carries fade 0.5, the value the cell should later receive.
        for (auto& attributes : list) static_cast<FadeAttributes&>(*attributes).fade = 0.5;
        return list;
    }
    Point targetContentOffsetForProposedContentOffset(Point proposed, Point velocity) override {
        questions.emplace_back(proposed, velocity);
        // Rounds x to the nearest multiple of 105, one 100-wide item plus the 5-point line
        // spacing: a proposal of 512 gives 512 / 105 ≈ 4.88, rounded to 5, so 525; y passes
        // through.
        return {std::round(proposed.x / 105) * 105, proposed.y};
    }
};

TEST_F(CollectionViewTest, AFlingAsksTheLayoutWhereToRest) {
    auto snapping = std::make_shared<SnappingLayout>();
    snapping->setScrollDirection(ScrollDirection::Horizontal);
    // Items as tall as the 480-point view put one item in each column, so columns step by 105
    // along x.
    snapping->setItemSize({100, 480});
    snapping->setMinimumLineSpacing(5);
    view->setLayout(snapping);
    // Registering "Item" again after SetUp makes dequeues produce FadeCell.
    view->registerClass(ViewClass::of<FadeCell>(), "Item");
    attach();
    // The −1000 velocity reaches the layout as +1.0: scaled by 1/1000 and turned to the content's
    // direction.
    TouchInput::fling(*view, {300, 240}, {-200, 0}, {-1000, 0});
    ASSERT_EQ(snapping->questions.size(), 1u);
    auto [proposed, velocity] = snapping->questions.front();
    EXPECT_DOUBLE_EQ(velocity.x, 1.0);  // points per millisecond, towards the content's end
    // Dragging 200 points left moves the offset to 200, and the deceleration distance is added
    // before the layout is asked.
    EXPECT_DOUBLE_EQ(proposed.x, 200 + ScrollView::kDecelerationDistance);
    // The view rests where the layout answered, not at the proposed offset.
    EXPECT_EQ(view->contentOffset().x, std::round(proposed.x / 105) * 105);
    // The downcast confirms the cells were made from the class registered last.
    auto cell = std::dynamic_pointer_cast<FadeCell>(view->visibleCells().front());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->appliedFade, 0.5);
}

TEST(LayoutAttributesTest, CopiesKeepTheirClassAndFields) {
    FadeAttributes attributes;
    attributes.fade = 0.4;
    attributes.setFrame(Rect(10, 20, 30, 40));
    attributes.setIndexPath({1, 2});
    auto copy = attributes.copy();
    auto* fade = dynamic_cast<FadeAttributes*>(copy.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->fade, 0.4);
    EXPECT_EQ(copy->frame(), Rect(10, 20, 30, 40));
    // The centre follows from the frame: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    EXPECT_EQ(copy->center(), (Point{25, 40}));
    EXPECT_TRUE(copy->isEqual(attributes));
    LayoutAttributes plain;
    plain.setFrame(Rect(10, 20, 30, 40));
    plain.setIndexPath({1, 2});
    // An equal frame and index path are not enough: a plain LayoutAttributes does not equal a
    // FadeAttributes.
    EXPECT_FALSE(plain.isEqual(attributes));
}

}  // namespace
}  // namespace platform::ui
