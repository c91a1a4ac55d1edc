// The two row layouts of the menus and the tablet home: where the snapped row and the featured
// strip come to rest, and the featured strip's opacities near its left edge.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/NQVSnappedFlowLayout.hpp"
#include "Classes/ViewControllers/TabletWelcomeFeaturedLayout.hpp"
#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// Cells of one size, from the delegate (as the home's slider sizes them) and the layout.
class MenuLayoutsCells : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    // Read by the data source and the delegate; the strip's constructor overwrites both before the
    // first reloadData, so these defaults only matter for a bare instance.
    long count = 20;
    Size size{400, 225};
    long numberOfItemsInSection(CollectionView&, long) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) override {
        return view.dequeueReusableCell("cell", indexPath);
    }
    // Every index path gets the same size, which is what lets the tests place tile i at i times
    // (width plus line spacing).
    std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&, const IndexPath&) override { return size; }
};

// Builds a 1000 by 225 horizontal collection view around a fresh Layout and lays it out, so layout
// queries answer at once.
template <typename Layout>
struct MenuLayoutsStrip {
    // In a horizontal flow layout the line spacing is the gap between consecutive tiles, and
    // interitem spacing is zeroed so one row fills the height.
    explicit MenuLayoutsStrip(double lineSpacing, long count = 20, Size size = {400, 225}) {
        cells->count = count;
        cells->size = size;
        layout->setScrollDirection(ScrollDirection::Horizontal);
        layout->setMinimumLineSpacing(lineSpacing);
        layout->setMinimumInteritemSpacing(0);
        // The collection view only exists here, because it needs the layout, which the member
        // initialisers have already made.
        view = std::make_shared<CollectionView>(Rect(0, 0, 1000, 225), layout);
        // Added to root before layout so that root->layoutIfNeeded below also lays out the
        // collection view and computes its attributes.
        root->addSubview(view);
        // Registered under the same identifier that cellForItemAtIndexPath dequeues with.
        view->registerClass(ViewClass::of<CollectionViewCell>(), "cell");
        view->setDataSource(cells);
        view->setDelegate(cells);
        // Cell count and size are set above, so the reload sees the values this strip was given.
        view->reloadData();
        root->layoutIfNeeded();
    }
    // root, layout and cells are initialised in declaration order before the constructor body
    // runs; view stays empty until the body assigns it.
    std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 1000, 225));
    std::shared_ptr<Layout> layout = std::make_shared<Layout>();
    std::shared_ptr<MenuLayoutsCells> cells = std::make_shared<MenuLayoutsCells>();
    std::shared_ptr<CollectionView> view;
};

TEST(NQVSnappedFlowLayoutTests, ARowRestsOnTheTileWhoseCentreIsNearestTheLeftEdge) {
    // 100-point tiles 2 apart: tile i starts at 102 i and is centred at 102 i + 50.
    MenuLayoutsStrip<NQVSnappedFlowLayout> strip(2, 20, {100, 100});
    // One proposed offset and the x the row is expected to rest at, with a label printed on
    // failure.
    struct Case {
        const char* what;
        double proposedX;
        double restX;
    };
    // Worked cases: at 230 tile 2's centre (254) is 24 away and tile 1's (152) is 78 away, so 204;
    // at 300 tile 2 is 46 away and tile 3 (356) is 56 away, so 204 again; at 305 both centres are
    // 51 away and the expected rest is tile 3 at 306.
    for (const Case& c : {Case{"at rest on a tile", 204, 204}, Case{"a little cut: that tile", 230, 204},
                          Case{"cut past half, its centre still nearer: that tile", 300, 204},
                          Case{"the cut tile gone by: the next tile", 305, 306}, Case{"pulled past the start", -30, 0}}) {
        // The same small positive velocity for every case, and a y of 17 that the result must
        // carry through unchanged.
        const Point rest = strip.layout->targetContentOffsetForProposedContentOffset({c.proposedX, 17}, {5, 0});
        EXPECT_DOUBLE_EQ(rest.x, c.restX) << c.what;
        EXPECT_DOUBLE_EQ(rest.y, 17) << c.what << ": the vertical offset is kept";
    }
}

TEST(NQVSnappedFlowLayoutTests, AnEmptyRowRestsAtTheStart) {
    // Zero cells: there is no tile to snap to, so any proposed x comes back as 0.
    MenuLayoutsStrip<NQVSnappedFlowLayout> strip(2, 0, {100, 100});
    EXPECT_DOUBLE_EQ(strip.layout->targetContentOffsetForProposedContentOffset({340, 0}, {1, 0}).x, 0);
}

TEST(TabletWelcomeFeaturedLayoutTests, AFlingRestsWithAWholeCellAtTheLeftEdge) {
    // Zero line spacing and the default 400-wide tiles, so cells start at multiples of 400.
    MenuLayoutsStrip<TabletWelcomeFeaturedLayout> strip(0);
    for (const auto& [proposed, rest] : std::vector<std::pair<double, double>>{
             {1030, 1200}, {900, 800}, {1000, 800}, {1150, 1200}, {-40, 0}, {0, 0}}) {
        const Point target = strip.layout->targetContentOffsetForProposedContentOffset({proposed, 3}, {0, 0});
        EXPECT_DOUBLE_EQ(target.x, rest) << proposed;
        EXPECT_DOUBLE_EQ(target.y, 3) << proposed;
    }
}

TEST(TabletWelcomeFeaturedLayoutTests, CellsNearTheLeftEdgeAreBrighter) {
    MenuLayoutsStrip<TabletWelcomeFeaturedLayout> strip(0);
    // Asks the layout directly for the attributes of one item in section 0 and reads its opacity.
    auto alphaAt = [&](long row) { return strip.layout->layoutAttributesForItemAtIndexPath(IndexPath::forItem(row, 0))->alpha(); };
    // Cell 3 starts at 1200, so at this offset it sits exactly on the left edge.
    strip.view->setContentOffset({1200, 0});
    EXPECT_DOUBLE_EQ(alphaAt(3), 1);
    EXPECT_DOUBLE_EQ(alphaAt(2), 0.5) << "one width away fails the strict test";
    EXPECT_DOUBLE_EQ(alphaAt(4), 0.5);
    strip.view->setContentOffset({1300, 0});
    // At offset 1300 the cell starts are 100, 300 and 700 from the edge; opacity falls linearly
    // from 1 at the edge to 0.5 at one width: 1 - 0.5*100/400 = 0.875, 1 - 0.5*300/400 = 0.625,
    // and 0.5 at or beyond 400.
    EXPECT_DOUBLE_EQ(alphaAt(3), 0.875);
    EXPECT_DOUBLE_EQ(alphaAt(4), 0.625);
    EXPECT_DOUBLE_EQ(alphaAt(5), 0.5);
    // Any bounds change, even this arbitrary rect, invalidates the layout, so scrolling recomputes
    // the opacities.
    EXPECT_TRUE(strip.layout->shouldInvalidateLayoutForBoundsChange(Rect(0, 0, 10, 10)));
    // The cells on screen carry the same opacities.
    strip.root->layoutIfNeeded();
    for (const auto& attributes : strip.layout->layoutAttributesForElementsInRect(strip.view->bounds())) {
        // Only cell 3 is checked: it is the one still partly left of the edge, so its value is the
        // least trivial.
        if (attributes->indexPath().row() == 3) {
            EXPECT_DOUBLE_EQ(attributes->alpha(), 0.875);
        }
    }
}

}  // namespace
}  // namespace nqv
