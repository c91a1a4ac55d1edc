// The item cells (table row and collection tile): what a binding shows before any load, and taps
// by area.

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/Views/ItemCellTestSupport.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using nqv::testing::movie;
using nqv::testing::titleOf;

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

TYPED_TEST(ItemCellTest, TapsSplitAtTheImagesBottomEdgeAndNeedADelegate) {
    auto cell = this->hosted();
    cell->setDataModel(movie("Alpha", "OA"), nullptr, nullptr);
    this->host->layoutIfNeeded();
    cell->layoutIfNeeded();
    const double bottom = cell->contentImageView()->frame().maxY();
    ASSERT_GT(bottom, 0);
    ASSERT_LT(bottom + 1, cell->bounds().height());

    auto recorder = std::make_shared<TapRecorder>();
    TouchInput::tapAt(*cell, Point{20, bottom - 1});
    EXPECT_TRUE(recorder->taps.empty()) << "no delegate, no taps";

    cell->setTapDelegate(recorder);
    TouchInput::tapAt(*cell, Point{20, bottom - 1});
    TouchInput::tapAt(*cell, Point{20, bottom + 1});
    EXPECT_EQ(recorder->taps, (std::vector<std::string>{"image", "metadata"}));
    std::weak_ptr<TapRecorder> weak = recorder;
    recorder.reset();
    EXPECT_TRUE(weak.expired()) << "the cell holds its tap delegate weakly";
}

}  // namespace
}  // namespace nqv
