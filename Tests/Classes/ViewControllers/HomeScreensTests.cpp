// The home screens against the stand-in's landing pages (eight featured entries on the home, four
// on the short one): the tablet's carousel and slider split with the last-played lead, the
// carousel's paging, the slider's panel, and the phone's continue-watching row.

#include <gtest/gtest.h>

#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/PhoneWelcomeViewController.hpp"
#include "Classes/ViewControllers/TabletWelcomeViewController.hpp"
#include "Classes/Views/PhoneContinueWatchingCell.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tests/Support/RecordingSelection.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using platform::ui::IndexPath;
using testing::ShellHarness;
namespace ui = platform::ui;

using HomeScreensSelection = testing::RecordingSelection;

// Collects the identifiers of the models in order, with "?" for a model without one. An empty
// optional gives an empty list.
std::vector<std::string> homeKeys(const std::optional<AggregateViewModels>& models) {
    std::vector<std::string> keys;
    for (const auto& model : models.value_or(AggregateViewModels{})) keys.push_back(model->item()->identifier().value_or("?"));
    return keys;
}

// Marks the last-played entry with a "last:" prefix, so one list shows both the order of the
// entries and whether the last-played one is present.
std::vector<std::string> sliderKeys(const std::optional<FeaturedSliderEntries>& entries) {
    std::vector<std::string> keys;
    for (const auto& entry : entries.value_or(FeaturedSliderEntries{})) {
        keys.push_back((entry.lastPlayed ? "last:" : "") + entry.item()->identifier().value_or("?"));
    }
    return keys;
}

// A landing entry that gives a home with fewer featured entries than the default one, for the
// split case in which everything goes to the carousel.
std::shared_ptr<WEVNavigationMenuItem> shortHome() {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string("Short"));
    entry->setViewType(std::string("welcome"));
    entry->setDataType(std::string("landingResponse"));
    entry->setIdentifier(std::string("W5"));
    entry->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor("/qx/NQV/catalog/landing/W5")));
    return entry;
}

// The featured order of the default landing page: the first five go to the tablet carousel and the
// last three to the slider.
const std::vector<std::string> kHomeFeatured = {"M500", "S10", "K1", "MZ03", "MZ12", "MZ31", "MZ55", "MZ15"};

TEST(TabletHomeTest, EightEntriesSplitFiveAndThreeAndTheLastPlayedLeadsTheSliderWhileSignedIn) {
    ShellHarness shell(UserInterfaceIdiom::Pad);
    auto home = std::dynamic_pointer_cast<TabletWelcomeViewController>(shell.root->topViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(homeKeys(home->featuredViewModels()), kHomeFeatured);
    auto& carousel = *home->carouselViewController();
    auto& slider = *home->featuredViewController();
    EXPECT_EQ(homeKeys(carousel.viewModels()), std::vector<std::string>(kHomeFeatured.begin(), kHomeFeatured.begin() + 5));
    EXPECT_EQ(sliderKeys(slider.viewModels()), (std::vector<std::string>{"MZ31", "MZ55", "MZ15"}));
    // One page per carousel entry.
    EXPECT_EQ(carousel.pageControl()->numberOfPages(), 5);

    // After sign-in, the last-played model goes to the front of the slider while the carousel
    // keeps its five entries.
    testing::signInWithLastPlayed(*shell.context);
    ASSERT_NE(home->lastPlayedViewModel(), nullptr);
    const std::string last = "last:" + home->lastPlayedViewModel()->identifier().value_or("?");
    EXPECT_EQ(sliderKeys(slider.viewModels()), (std::vector<std::string>{last, "MZ31", "MZ55", "MZ15"}));
    EXPECT_EQ(homeKeys(carousel.viewModels()).size(), 5u);

    // Signing out takes the entry off at once.
    shell.context->setSignedIn(false);
    EXPECT_EQ(sliderKeys(slider.viewModels()), (std::vector<std::string>{"MZ31", "MZ55", "MZ15"}));
}

TEST(TabletHomeTest, FiveOrFewerEntriesAllGoToTheCarouselAndTheLastPlayedIsShownNowhere) {
    ShellHarness shell(UserInterfaceIdiom::Pad);
    testing::signInWithLastPlayed(*shell.context);
    // viewControllerForItem only builds the screen; it is pushed and settled by hand so it loads
    // the short landing page.
    auto home = std::dynamic_pointer_cast<TabletWelcomeViewController>(shell.root->viewControllerForItem(shortHome(), nullptr));
    ASSERT_NE(home, nullptr);
    shell.root->pushViewController(home);
    shell.settle();
    EXPECT_NE(home->lastPlayedViewModel(), nullptr);
    EXPECT_EQ(homeKeys(home->carouselViewController()->viewModels()), (std::vector<std::string>{"M500", "S10", "K1", "MZ03"}));
    // With four entries the slider gets no view models at all, even though a last-played model
    // exists.
    EXPECT_FALSE(home->featuredViewController()->viewModels().has_value());
    EXPECT_EQ(home->featuredViewController()->collectionView()->numberOfItemsInSection(0), 3) << "three blank cells";
}

TEST(TabletHomeTest, TheCarouselIsNineSixteenthsHighAndPagesByItsWidth) {
    ShellHarness shell(UserInterfaceIdiom::Pad);
    auto home = std::dynamic_pointer_cast<TabletWelcomeViewController>(shell.root->topViewController());
    ASSERT_NE(home, nullptr);
    auto& carousel = *home->carouselViewController();
    auto& strip = *carousel.collectionView();
    const double width = strip.frame().width();
    ASSERT_GT(width, 0);
    // Height is 9/16 of the width, within half a point.
    EXPECT_NEAR(strip.frame().height(), width * 9 / 16, 0.5);
    // The page is the offset divided by the width, rounded up: 2 gives 2, 2.5 gives 3, 3.25 gives
    // 4, and 0 stays 0.
    for (const auto& [pages, page] : std::vector<std::pair<double, long>>{{2, 2}, {2.5, 3}, {0, 0}, {3.25, 4}}) {
        strip.setContentOffset({width * pages, 0});
        carousel.scrollViewDidEndDecelerating(strip);
        EXPECT_EQ(carousel.pageControl()->currentPage(), page) << pages;
    }
    carousel.pageControl()->setCurrentPage(4);
    // onChangePage scrolls the strip to the chosen page, here 4 × width.
    carousel.onChangePage();
    shell.settle();
    EXPECT_DOUBLE_EQ(strip.contentOffset().x, width * 4);
    // Another scroll view's deceleration is not the carousel's.
    ui::ScrollView other;
    other.setContentOffset({width, 0});
    carousel.scrollViewDidEndDecelerating(other);
    // The page stays at 4 from the earlier step, because only the carousel's own strip moves the
    // page control.
    EXPECT_EQ(carousel.pageControl()->currentPage(), 4);
}

TEST(TabletHomeTest, ACarouselWithoutWidthKeepsItsPageWhenADecelerationEnds) {
    ShellHarness shell(UserInterfaceIdiom::Pad);
    auto carousel = std::make_shared<TabletWelcomeCarouselViewController>();
    carousel->view();
    auto& strip = *carousel->collectionView();
    // The carousel is loaded outside any home layout, so its strip has zero width.
    ASSERT_DOUBLE_EQ(strip.frame().width(), 0);
    strip.setContentOffset({300, 0});
    carousel->scrollViewDidEndDecelerating(strip);
    // With zero width there is no page to compute from the 300-point offset, and the page stays at
    // 0.
    EXPECT_EQ(carousel->pageControl()->currentPage(), 0);
}

TEST(TabletHomeTest, TheCarouselPlaysAPlayableImageAndOpensOnTheText) {
    ShellHarness shell(UserInterfaceIdiom::Pad);
    auto home = std::dynamic_pointer_cast<TabletWelcomeViewController>(shell.root->topViewController());
    ASSERT_NE(home, nullptr);
    // The recording delegate collects the plays and opens it receives, so the taps can be checked
    // without any player or detail screen.
    auto selection = std::make_shared<HomeScreensSelection>();
    auto& carousel = *home->carouselViewController();
    carousel.setDelegate(selection);
    auto cell = carousel.collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
    ASSERT_NE(cell, nullptr);
    const double height = cell->contentView().frame().height();
    // A tap at half the cell's height lands on the image and plays the entry rather than
    // previewing it.
    ui::TouchInput::tap(cell->contentView(), {100, height * 0.5});
    ASSERT_EQ(selection->played.size(), 1u);
    EXPECT_EQ(selection->played[0]->identifier(), "M500");
    EXPECT_FALSE(selection->lastPreview);
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationCarousel);
    EXPECT_EQ(selection->lastDetails->pathParts(), (PagePathParts{"Home", "Featured"}));
    // A tap at 90% of the height lands on the text area and opens the entry, passing the home's
    // own menu item along with it.
    ui::TouchInput::tap(cell->contentView(), {100, height * 0.9});
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(selection->opened[0].first->identifier(), "M500");
    EXPECT_EQ(selection->opened[0].second, home->item());
}

TEST(TabletHomeTest, TheSliderPanelNamesTheCellAtTheLeftEdgeAndDimsWhileGliding) {
    ShellHarness shell(UserInterfaceIdiom::Pad);
    auto home = std::dynamic_pointer_cast<TabletWelcomeViewController>(shell.root->topViewController());
    ASSERT_NE(home, nullptr);
    auto& slider = *home->featuredViewController();
    auto& strip = *slider.collectionView();
    shell.settle();
    EXPECT_EQ(slider.detailTypeLabel()->text(), "FEATURED");
    EXPECT_EQ(slider.detailTitleLabel()->text(), "The Open S") << "the short title";
    // Three entries plus three blank cells make six items.
    EXPECT_EQ(strip.numberOfItemsInSection(0), 6) << "three entries and three blank cells";
    const double cellWidth = slider.highlightedAssetDetail()->frame().width();
    ASSERT_GT(cellWidth, 0);
    // Each slider cell is as wide as the detail panel, and the panel is as high as the strip.
    EXPECT_NEAR(slider.sizeForItemAtIndexPath(strip, *strip.layout(), IndexPath::forItem(0, 0))->width, cellWidth, 0.5);
    EXPECT_NEAR(slider.highlightedAssetDetail()->frame().height(), strip.frame().height(), 0.5);

    // The probe sits a quarter of a cell in: a step that keeps cell 0 under it changes nothing.
    strip.setContentOffset({cellWidth * 0.7, 0});
    // 0.7 of a cell plus the quarter-cell probe puts the probe at 0.95 of a cell, still inside
    // cell 0, so the panel keeps its title.
    shell.settle();
    EXPECT_EQ(slider.detailTitleLabel()->text(), "The Open S") << "the short title";
    // Moved by code onto the second entry: the panel follows.
    strip.setContentOffset({cellWidth, 0});
    // The probe now sits at 1.25 cells, inside cell 1.
    shell.settle();
    EXPECT_EQ(slider.detailTitleLabel()->text(), "12 Bridges");
    EXPECT_EQ(slider.indexPathOfDisplayedFeaturedDetails()->row(), 1);
    // Over a blank cell the panel stays, and a tap on it opens nothing and does not fail.
    auto selection = std::make_shared<HomeScreensSelection>();
    slider.setDelegate(selection);
    strip.setContentOffset({cellWidth * 4, 0});
    // The probe at 4.25 cells lands on cell 4, one of the blank cells, so the panel keeps showing
    // the second entry.
    shell.settle();
    EXPECT_EQ(slider.detailTitleLabel()->text(), "12 Bridges");
    slider.detailTapped();
    EXPECT_TRUE(selection->opened.empty());
    // Selecting the blank cell directly opens nothing as well.
    slider.didSelectItemAtIndexPath(strip, IndexPath::forItem(4, 0));
    EXPECT_TRUE(selection->opened.empty());
    slider.fadeOutFeatureAssetDetails();
    // Fading dims both labels to half opacity.
    EXPECT_DOUBLE_EQ(slider.detailTitleLabel()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(slider.detailTypeLabel()->alpha(), 0.5);
    strip.setContentOffset({cellWidth * 2, 0});
    // The probe at 2.25 cells reaches the third entry, and the labels return to full opacity.
    shell.settle();
    EXPECT_DOUBLE_EQ(slider.detailTitleLabel()->alpha(), 1);
    EXPECT_EQ(slider.detailTitleLabel()->text(), "The Ferrym");
}

TEST(TabletHomeTest, TheLastPlayedEntryShowsContinueWatchingAndOpensItself) {
    ShellHarness shell(UserInterfaceIdiom::Pad);
    auto home = std::dynamic_pointer_cast<TabletWelcomeViewController>(shell.root->topViewController());
    ASSERT_NE(home, nullptr);
    testing::signInWithLastPlayed(*shell.context);
    auto& slider = *home->featuredViewController();
    ASSERT_NE(home->lastPlayedViewModel(), nullptr);
    EXPECT_EQ(slider.detailTypeLabel()->text(), "CONTINUE WATCHING");
    // The last-played entry shows no subtitle in the panel.
    EXPECT_EQ(slider.detailSubtitleLabel()->text(), "");
    auto cell = std::dynamic_pointer_cast<TabletFeatureSliderCell>(slider.collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    // The first cell's progress bar shows the model's progress, or 0 if there is none. Both values
    // are compared as float because the two types may differ in precision.
    EXPECT_FLOAT_EQ(static_cast<float>(cell->progress()->progress()),
                    static_cast<float>(home->lastPlayedViewModel()->progress().value_or(0)));
    auto selection = std::make_shared<HomeScreensSelection>();
    slider.setDelegate(selection);
    slider.detailTapped();
    ASSERT_EQ(selection->opened.size(), 1u);
    // The panel opens the last-played model itself rather than a featured entry.
    EXPECT_EQ(selection->opened[0].first, home->lastPlayedViewModel());
}

TEST(PhoneHomeTest, FeaturedRowsAndTheContinueWatchingRowWhileSignedIn) {
    ShellHarness shell;
    auto home = std::dynamic_pointer_cast<PhoneWelcomeViewController>(shell.root->topViewController());
    ASSERT_NE(home, nullptr);
    auto& table = *home->tableView();
    // One row per featured entry while signed out.
    EXPECT_EQ(table.numberOfRowsInSection(0), 8);
    EXPECT_EQ(home->lastPlayedViewModel(), nullptr);

    testing::signInWithLastPlayed(*shell.context);
    ASSERT_NE(home->lastPlayedViewModel(), nullptr);
    // Signing in adds the continue-watching row at the top, so there are nine rows.
    ASSERT_EQ(table.numberOfRowsInSection(0), 9);
    auto row = std::dynamic_pointer_cast<PhoneContinueWatchingCell>(home->cellForRowAtIndexPath(table, IndexPath::forRow(0, 0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleLabel()->text(), home->lastPlayedViewModel()->subtitle().value_or(""));
    // The continue-watching row is exactly 100 points high; the featured rows are taller.
    EXPECT_DOUBLE_EQ(*home->heightForRowAtIndexPath(table, IndexPath::forRow(0, 0)), 100);
    EXPECT_GT(*home->heightForRowAtIndexPath(table, IndexPath::forRow(1, 0)), 100);

    auto selection = std::make_shared<HomeScreensSelection>();
    home->setDelegate(selection);
    home->didSelectRowAtIndexPath(table, IndexPath::forRow(0, 0));
    ASSERT_EQ(selection->played.size(), 1u);
    EXPECT_EQ(selection->played[0], home->lastPlayedViewModel());
    EXPECT_FALSE(selection->lastPreview);
    // The play is marked as last-played and reported from the browse grid location.
    EXPECT_TRUE(selection->lastDetails->isLastPlayed());
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationBrowseGrid);
    home->didSelectRowAtIndexPath(table, IndexPath::forRow(1, 0));
    EXPECT_EQ(selection->played.size(), 1u) << "featured rows act through their taps";

    shell.context->setSignedIn(false);
    EXPECT_EQ(table.numberOfRowsInSection(0), 8) << "signing out removes the row at once";
}

}  // namespace
}  // namespace nqv
