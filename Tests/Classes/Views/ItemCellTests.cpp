// The item cells (table row and collection tile): what a binding shows before any load, and taps
// by area.

#include <gtest/gtest.h>

#include "Classes/ViewModels/WatchlistViewModel.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/Views/ItemCellTestSupport.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using nqv::testing::movie;
using nqv::testing::titleOf;

// Records which tap callback fired, in order. It has no delete callback of its own.
class TapRecorder : public WEVItemCellTapDelegate {
public:
    void tappedImageForCell(View&) override { taps.push_back("image"); }
    void tappedMetadataForCell(View&) override { taps.push_back("metadata"); }
    std::vector<std::string> taps;
};

template <typename Cell>
class ItemCellTest : public ::testing::Test, public nqv::testing::ItemCellHost<Cell> {};

using Cells = ::testing::Types<WEVAggregateCell, WEVAggregateCollectionViewCell>;
TYPED_TEST_SUITE(ItemCellTest, Cells);

// Without a context the cell still builds a view model but leaves its promise empty. The labels
// hold a single space rather than empty text.
TYPED_TEST(ItemCellTest, ABindingWithoutContextShowsBlanksAndRequestsNothing) {
    auto cell = this->hosted();
    cell->setItem(ItemIdentifier::itemIdentifierWithDataType("movie", "M500"), nullptr, nullptr);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(titleOf(*cell), " ");
    EXPECT_EQ(cell->ratingsLabel()->text(), " ");
    EXPECT_FALSE(cell->progressView()->shouldBeShown());
    EXPECT_FALSE(cell->isRatingHidden());
    ASSERT_TRUE(cell->viewModel());
    EXPECT_FALSE(cell->viewModel()->promise()) << "a cell being measured requests nothing";

    // Series hide the rating; a movie again shows it.
    cell->prepareForReuse();
    cell->setItem(ItemIdentifier::itemIdentifierWithDataType("series", "S10"), nullptr, nullptr);
    EXPECT_TRUE(cell->isRatingHidden());
    cell->prepareForReuse();
    cell->setItem(ItemIdentifier::itemIdentifierWithDataType("movie", "M500"), nullptr, nullptr);
    EXPECT_FALSE(cell->isRatingHidden());
}

// The image view's bottom edge splits taps: one point above it reaches the image callback and one
// point below reaches the metadata callback. The two assertions keep both points inside the cell.
TYPED_TEST(ItemCellTest, TapsSplitAtTheImagesBottomEdgeAndNeedADelegate) {
    auto cell = this->hosted();
    cell->setDataModel(movie("Alpha", "OA"), nullptr, nullptr);
    // Both host and cell are laid out so the image view's frame is final before its bottom is
    // read.
    this->host->layoutIfNeeded();
    cell->layoutIfNeeded();
    const double bottom = cell->contentImageView()->frame().maxY();
    ASSERT_GT(bottom, 0);
    ASSERT_LT(bottom + 1, cell->bounds().height());

    auto recorder = std::make_shared<TapRecorder>();
    TouchInput::tapAt(*cell, Point{20, bottom - 1});
    // A tap made before any delegate is set is dropped, not queued for later.
    EXPECT_TRUE(recorder->taps.empty()) << "no delegate, no taps";

    cell->setTapDelegate(recorder);
    TouchInput::tapAt(*cell, Point{20, bottom - 1});
    TouchInput::tapAt(*cell, Point{20, bottom + 1});
    EXPECT_EQ(recorder->taps, (std::vector<std::string>{"image", "metadata"}));
    // Dropping the test's only strong reference must free the recorder, which shows the cell holds
    // no strong reference of its own.
    std::weak_ptr<TapRecorder> weak = recorder;
    recorder.reset();
    EXPECT_TRUE(weak.expired()) << "the cell holds its tap delegate weakly";
}

// Adds the delete callback that a plain TapRecorder lacks. The cell sends delete taps only to a
// delegate that has it.
class WatchlistTileDeleteRecorder : public TapRecorder {
public:
    void tappedDeleteForCell(View&) override { taps.push_back("delete"); }
};

class WatchlistTileTest : public ::testing::Test, public nqv::testing::ItemCellHost<WEVAggregateCollectionViewCell> {
protected:
    // Wraps a plain movie identifier as a watchlist entry, whose delete flag starts off, as the
    // hidden button in the next test shows.
    static std::shared_ptr<WatchlistViewModel> watchlistEntry(const char* key) {
        return std::make_shared<WatchlistViewModel>(
            AssetCollectionItemViewModel(*ItemIdentifier::itemIdentifierWithDataType("movie", key)));
    }
};

// The tile creates its delete button only for the first watchlist entry and keeps it across reuse.
// Only the entry currently bound drives the button's visibility.
TEST_F(WatchlistTileTest, TheDeleteButtonFollowsTheShownEntrysFlagOnly) {
    auto cell = hosted();
    cell->setItem(ItemIdentifier::itemIdentifierWithDataType("movie", "M500"), nullptr, nullptr);
    EXPECT_FALSE(cell->deleteButton()) << "made only for a watchlist entry";

    auto first = watchlistEntry("M500");
    cell->setItem(first, nullptr, nullptr);
    ASSERT_TRUE(cell->deleteButton());
    EXPECT_TRUE(cell->deleteButton()->isHidden());
    EXPECT_EQ(cell->deleteButton()->currentTitle(), "X");
    first->setShowDelete(true);
    EXPECT_FALSE(cell->deleteButton()->isHidden());

    auto second = watchlistEntry("A600");
    // Kept so the test can check that the same button object survives reuse.
    auto button = cell->deleteButton();
    cell->prepareForReuse();
    cell->setItem(second, nullptr, nullptr);
    EXPECT_EQ(cell->deleteButton(), button) << "one button per tile";
    EXPECT_TRUE(cell->deleteButton()->isHidden()) << "the new entry's flag";
    // Toggling off and then on makes the old entry report a change, which the tile must ignore
    // now.
    first->setShowDelete(false);
    first->setShowDelete(true);
    EXPECT_TRUE(cell->deleteButton()->isHidden()) << "the old entry no longer drives it";
    second->setShowDelete(true);
    EXPECT_FALSE(cell->deleteButton()->isHidden());

    // Rebinding to a plain item, even without prepareForReuse, hides the button.
    cell->setItem(ItemIdentifier::itemIdentifierWithDataType("movie", "M500"), nullptr, nullptr);
    EXPECT_TRUE(cell->deleteButton()->isHidden()) << "any other item hides it";
}

// When shown, the button is 32 points wide and inset 8 points from the image's top and right
// edges.
TEST_F(WatchlistTileTest, ATapOnTheDeleteButtonGoesToADelegateThatHasTheAction) {
    auto cell = hosted();
    auto entry = watchlistEntry("M500");
    cell->setItem(entry, nullptr, nullptr);
    entry->setShowDelete(true);
    host->layoutIfNeeded();
    cell->layoutIfNeeded();
    const Rect frame = cell->deleteButton()->frame();
    EXPECT_EQ(frame.size.width, 32);
    EXPECT_EQ(frame.origin.y, cell->contentImageView()->frame().origin.y + 8);
    EXPECT_EQ(frame.maxX(), cell->contentImageView()->frame().maxX() - 8);

    // A delegate that lacks the delete action receives nothing from a delete tap.
    auto plain = std::make_shared<TapRecorder>();
    cell->setTapDelegate(plain);
    TouchInput::tap(*cell->deleteButton());
    EXPECT_TRUE(plain->taps.empty()) << "no delete action, nothing happens";
    auto deleting = std::make_shared<WatchlistTileDeleteRecorder>();
    cell->setTapDelegate(deleting);
    TouchInput::tap(*cell->deleteButton());
    EXPECT_EQ(deleting->taps, std::vector<std::string>{"delete"});
}

}  // namespace
}  // namespace nqv
