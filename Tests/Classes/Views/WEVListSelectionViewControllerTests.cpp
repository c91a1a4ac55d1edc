/*
 * Drives the list selection overlay the way a screen would. The fixture makes the overlay and sets
 * its view transparent. It configures it with titles, a highlighted index, a location and an
 * optional callback, then pins it over a 375 × 667 window and calls show. The tests read the
 * table's insets and constraints, the animations recorded by AnimationCenter, and the row labels
 * and their style classes. Taps go through TouchInput while virtual time advances, so fades and
 * deferred work finish. Row taps report through the callback and leave the overlay up; the close
 * mark and backdrop taps outside the rows hide and remove it without a report.
 */
#include "Classes/Views/WEVListSelectionViewController.hpp"

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Renderer.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tests/Classes/Views/ScopedLayoutMetrics.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::ScopedLayoutMetrics;

// One call of the selection callback, as recorded by the fixture.
struct Selection {
    long index;
    std::string title;
};

// An opening screen's part: the overlay made, configured, put over a window of an iPhone 6 class
// device and shown, the way the series screens do it.
class WEVListSelectionViewControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing earlier records means lastAnimation and the fade lookups see only this test's
        // animations.
        AnimationCenter::shared().resetForTesting();
        window->makeKeyAndVisible();
    }

    // Each call replaces the fixture's overlay. The view starts at alpha 0, and show is expected
    // to leave it at 0.9.
    void open(std::vector<std::string> titles, long highlighted, long location, bool withCallback = true) {
        overlay = std::make_shared<WEVListSelectionViewController>();
        overlay->view()->setAlpha(0);
        WEVListSelectionViewController::SelectionBlock block;
        // When withCallback is false, the block stays empty, so the overlay is configured with no
        // callback.
        if (withCallback) {
            block = [this](long index, const std::string& title) { selections.push_back({index, title}); };
        }
        overlay->configureWithOptions(std::move(titles), highlighted, location, block);
        window->addSubview(overlay->view());
        pinEdgesToSuperviewEdges(*overlay->view());
        window->layoutIfNeeded();
        overlay->show();
    }

    // The label a visible row shows.
    Label* rowLabel(long row) {
        auto cell = overlay->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        // A row must be visible and hold exactly one subview; otherwise this returns null, and the
        // cast also returns null if that subview is not a Label.
        if (!cell || cell->contentView().subviews().size() != 1) return nullptr;
        return dynamic_cast<Label*>(cell->contentView().subviews().front().get());
    }

    // These members are built in declaration order before SetUp runs, so the metrics and virtual
    // time are in force when the window is made.
    ScopedLayoutMetrics metrics{ScopedLayoutMetrics::kIPhone6};
    platform::VirtualTimeScope time;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<WEVListSelectionViewController> overlay;
    std::vector<Selection> selections;
};

TEST_F(WEVListSelectionViewControllerTests, InsetsPlaceTheListAtTheBottomOrInTheMiddle) {
    struct Case {
        long location;
        double top;
        double bottom;
    };
    // Three rows of 48 take 144 points. Location 1 centres them, (667 − 144) / 2 = 261.5 above and
    // below. Locations 0 and 7 both give a top inset of 523 = 667 − 144, which places the rows at
    // the bottom.
    for (const Case& c : {Case{0, 523, 23}, Case{1, 261.5, 261.5}, Case{7, 523, 23}}) {
        open({"Season 1", "Season 2", "Season 3"}, 0, c.location);
        EXPECT_DOUBLE_EQ(overlay->tableView()->contentInset().top, c.top) << c.location;
        EXPECT_DOUBLE_EQ(overlay->tableView()->contentInset().bottom, c.bottom) << c.location;
        // Removing the view leaves the window empty before the next case opens a new overlay.
        overlay->view()->removeFromSuperview();
    }
    // More rows than fit: no free space, and the list scrolls.
    std::vector<std::string> many(20, "Season");
    open(many, 0, 1);
    EXPECT_EQ(overlay->tableView()->contentInset().top, 0);
    EXPECT_EQ(overlay->tableView()->contentInset().bottom, 0);
}

TEST_F(WEVListSelectionViewControllerTests, ShowRaisesTheListAndFadesIn) {
    open({"Season 1", "Season 2", "Season 3"}, 1, 0);
    // After show, the view is at 0.9, both constraints are at 0, and the table fills the window.
    EXPECT_DOUBLE_EQ(overlay->view()->alpha(), 0.9);
    EXPECT_EQ(overlay->tableviewTopConstraint()->constant(), 0);
    EXPECT_EQ(overlay->tableviewBottomConstraint()->constant(), 0);
    EXPECT_EQ(overlay->tableView()->frame(), Rect(0, 0, 375, 667));
    auto& center = AnimationCenter::shared();
    auto fade = center.lastAnimation(overlay->view()->layer().identifier(), "opacity");
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->duration, 0.2);
    auto mark = center.lastAnimation(overlay->closeButton()->layer().identifier(), "opacity");
    ASSERT_TRUE(mark);
    EXPECT_DOUBLE_EQ(mark->duration, 0.6);
    // The fade lasts 0.2 and the close mark's fade 0.6; they differ only in duration.
    EXPECT_DOUBLE_EQ(mark->startTime, fade->startTime);  // both start together
    EXPECT_EQ(overlay->closeButton()->alpha(), 1);
}

TEST_F(WEVListSelectionViewControllerTests, RowsShowTheirTitlesAndOnlyTheHighlightedOneStandsOut) {
    open({"Season 1", "Season 2", "Season 3"}, 1, 0);
    for (long row = 0; row < 3; ++row) {
        Label* label = rowLabel(row);
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->text(), "Season " + std::to_string(row + 1));
        EXPECT_TRUE(label->hasStyleClass(row == 1 ? "seriesSelectorLabelSelected" : "seriesSelectorLabelNotSelected"));
        EXPECT_DOUBLE_EQ(label->frame().minX(), 20);
    }
    EXPECT_EQ(overlay->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 48);
    // A reused cell shows only its own label.
    auto& cell = *overlay->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0));
    // Reconfiguring a cell that already holds a label must leave a single label, not add a second
    // one.
    overlay->configureCell(cell, "Season 9", false);
    ASSERT_EQ(cell.contentView().subviews().size(), 1u);
    EXPECT_EQ(dynamic_cast<Label&>(*cell.contentView().subviews().front()).text(), "Season 9");
}

TEST_F(WEVListSelectionViewControllerTests, TappingARowReportsItAndTheOverlayStays) {
    open({"Season 1", "Season 2", "Season 3"}, 0, 0);
    // Advancing a second lets the show animations finish before the tap.
    time.advance(1);
    auto cell = overlay->tableView()->cellForRowAtIndexPath(IndexPath::forRow(2, 0));
    ASSERT_TRUE(cell);
    TouchInput::tap(*cell);
    time.advance(1);
    time.runUntilIdle();
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].index, 2);
    EXPECT_EQ(selections[0].title, "Season 3");
    EXPECT_EQ(overlay->view()->superview(), window.get());
    EXPECT_DOUBLE_EQ(overlay->view()->alpha(), 0.9);
    // Selecting does not move the highlight.
    EXPECT_TRUE(rowLabel(0)->hasStyleClass("seriesSelectorLabelSelected"));
}

TEST_F(WEVListSelectionViewControllerTests, TheCallbackMayHideAndDropTheOverlay) {
    std::weak_ptr<WEVListSelectionViewController> watched;
    open({"English", "Español"}, 0, 1, false);
    watched = overlay;
    // The new callback hides the overlay and drops the fixture's pointer, which is the test's only
    // strong reference to it; `watched` observes whether the controller then survives.
    overlay->configureWithOptions({"English", "Español"}, 0, 1, [this](long, const std::string&) {
        overlay->hide();
        overlay.reset();
    });
    time.advance(1);
    auto cell = watched.lock()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0));
    TouchInput::tap(*cell);
    // Dropping the test's cell reference leaves the controller's lifetime to the overlay and its
    // animation.
    cell.reset();
    EXPECT_EQ(overlay, nullptr);
    ASSERT_FALSE(watched.expired());  // the hide animation keeps it
    // 0.2 is the fade's length; once it has run, the view leaves the window and the controller is
    // freed.
    time.advance(0.2);
    time.runUntilIdle();
    EXPECT_TRUE(window->subviews().empty());
    EXPECT_TRUE(watched.expired());
}

TEST_F(WEVListSelectionViewControllerTests, TappingTheCloseMarkHidesWithoutAReport) {
    open({"Season 1", "Season 2", "Season 3"}, 0, 0);
    time.advance(1);
    // Layout is forced so the close mark's frame is final before it is read.
    window->layoutIfNeeded();
    Rect mark = overlay->closeButton()->frame();
    EXPECT_GT(mark.width(), 0);
    // The mark sits 28 points from the top and 8 in from the window's right edge.
    EXPECT_DOUBLE_EQ(mark.minY(), 28);
    EXPECT_DOUBLE_EQ(mark.maxX(), 375 - 8);
    TouchInput::tapAt(*window, Point(mark.midX(), mark.midY()));
    // Hiding drops the alpha to 0 and moves the top constraint to 10 at once; the view leaves its
    // superview only once the 0.2 fade has run.
    EXPECT_EQ(overlay->view()->alpha(), 0);
    EXPECT_EQ(overlay->tableviewTopConstraint()->constant(), 10);
    EXPECT_EQ(overlay->view()->superview(), window.get());  // until the fade has run
    time.advance(0.2);
    time.runUntilIdle();
    EXPECT_EQ(overlay->view()->superview(), nullptr);
    EXPECT_TRUE(selections.empty());
}

TEST_F(WEVListSelectionViewControllerTests, BackdropTapsAboveOrBelowTheRowsHide) {
    struct Case {
        double y;  // in the window
        bool hides;
    };
    // Rows from 523 to 667 (three of 48 below the top inset): above them, on them.
    for (const Case& c : {Case{300, true}, Case{522, true}, Case{540, false}, Case{660, false}}) {
        AnimationCenter::shared().resetForTesting();
        open({"Season 1", "Season 2", "Season 3"}, 0, 0, false);
        time.advance(1);
        // The point is in window coordinates, so the window's hit testing decides whether the
        // backdrop or a row gets the tap.
        TouchInput::tapAt(*window, Point(100, c.y));
        time.advance(1);
        time.runUntilIdle();
        EXPECT_EQ(overlay->view()->superview() == nullptr, c.hides) << c.y;
        // Removing the view whether or not it hid leaves the window clean for the next case.
        overlay->view()->removeFromSuperview();
    }
}

TEST_F(WEVListSelectionViewControllerTests, WithoutACallbackARowTapDoesNothing) {
    // Index 5 is past the single row.
    open({"Season 1"}, 5, 0, false);  // an index outside the rows highlights none
    EXPECT_TRUE(rowLabel(0)->hasStyleClass("seriesSelectorLabelNotSelected"));
    time.advance(1);
    TouchInput::tap(*overlay->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    time.runUntilIdle();
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(overlay->view()->superview(), window.get());
}

TEST_F(WEVListSelectionViewControllerTests, RendersRowsAndCloseMark) {
    window->setBackgroundColor(Color::black());
    open({"Season 1", "Season 2", "Season 3"}, 0, 0);
    time.advance(1);
    window->layoutIfNeeded();
    // Here the whole window is drawn at 2x rather than one widget, so the close mark and the rows
    // are checked in one image.
    testing::Rendering rendering{renderImage(*window, 2), Color::black()};
    if (std::getenv("NQV_KEEP_RENDERINGS")) {
        renderPNG(*window, std::filesystem::temp_directory_path() / "nqv-widget-list-selection.png", 2);
    }
    EXPECT_GT(rendering.inkIn(overlay->closeButton()->frame()), 20u);
    for (long row = 1; row < 3; ++row) {
        Label* label = rowLabel(row);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(rendering.inkIn(*label, *window), 50u) << row;
    }
    // This area lies above the first row at 523, so nothing may be drawn there.
    EXPECT_EQ(rendering.inkIn(Rect(0, 100, 300, 300)), 0u);  // the empty backdrop above the rows
}

}  // namespace
}  // namespace nqv
