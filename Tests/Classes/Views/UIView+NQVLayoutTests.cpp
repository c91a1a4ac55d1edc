#include "Classes/Views/UIView+NQVLayout.hpp"

#include <gtest/gtest.h>

#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {
namespace {

using platform::ui::Size;

class NQVLayoutTests : public ::testing::Test {
protected:
    void TearDown() override { NQVLayout::initializeForScreenBounds(platform::ui::Screen::main().bounds().size); }
};

TEST_F(NQVLayoutTests, DeviceClassComesFromTheScreensSides) {
    struct Case {
        Size screen;
        NQVDeviceClass expected;
    };
    for (const Case& c : {Case{{768, 1024}, NQVDeviceClass::IPad}, Case{{1024, 1366}, NQVDeviceClass::IPad},
                          Case{{1024, 768}, NQVDeviceClass::IPad},  // a tablet in landscape
                          Case{{414, 736}, NQVDeviceClass::IPhone6Plus}, Case{{736, 414}, NQVDeviceClass::IPhone6Plus},
                          Case{{375, 667}, NQVDeviceClass::IPhone6}, Case{{320, 568}, NQVDeviceClass::IPhone5},
                          Case{{320, 480}, NQVDeviceClass::IPhone5}, Case{{413, 736}, NQVDeviceClass::IPhone5},
                          Case{{0, 0}, NQVDeviceClass::IPhone5}}) {
        EXPECT_EQ(NQVLayout::deviceClassForScreenSize(c.screen), c.expected) << c.screen.width << "x" << c.screen.height;
    }
}

TEST_F(NQVLayoutTests, MetricsTableHoldsForEveryDeviceClass) {
    using Getter = double (*)();
    struct Row {
        const char* name;
        Getter getter;
        double values[4];  // iPad, iPhone 6 Plus, iPhone 6, iPhone 5
    };
    const Row table[] = {
        {"menuMarginLeft", NQVLayout::menuMarginLeft, {21, 20, 20, 20}},
        {"menuMarginTop", NQVLayout::menuMarginTop, {22, 44, 18, 18}},
        {"menuMarginBottom", NQVLayout::menuMarginBottom, {44, 44, 44, 20}},
        {"menuSecondSectionHeaderHeight", NQVLayout::menuSecondSectionHeaderHeight, {45, 45, 45, 24}},
        {"welcomeCellLeftMargin", NQVLayout::welcomeCellLeftMargin, {20, 0, 0, 0}},
        {"welcomeFeaturedMarginTop", NQVLayout::welcomeFeaturedMarginTop, {28, 0, 0, 0}},
        {"aggregateCellMarginSide", NQVLayout::aggregateCellMarginSide, {10, 12, 10, 8}},
        {"aggregateCellTitleMarginTop", NQVLayout::aggregateCellTitleMarginTop, {8, 16, 16, 16}},
        {"segmentEdgeInset", NQVLayout::segmentEdgeInset, {25, 25, 15, 15}},
        {"categorySegmentLeftMargin", NQVLayout::categorySegmentLeftMargin, {0, 31, 31, 31}},
        {"categoryCarouselLeftMargin", NQVLayout::categoryCarouselLeftMargin, {24, 0, 0, 0}},
        {"categoryCarouselBottomMargin", NQVLayout::categoryCarouselBottomMargin, {14, 0, 0, 0}},
        {"categoryCarouselInterLabelMargin", NQVLayout::categoryCarouselInterLabelMargin, {12, 0, 0, 0}},
        {"assetDetailMarginTop", NQVLayout::assetDetailMarginTop, {22, 0, 0, 0}},
        {"assetDetailMarginSide", NQVLayout::assetDetailMarginSide, {12, 12, 12, 12}},
        {"assetDetailTitleMarginTop", NQVLayout::assetDetailTitleMarginTop, {0, 24, 24, 24}},
        {"assetDetailSummaryMarginTop", NQVLayout::assetDetailSummaryMarginTop, {25, 18, 18, 18}},
        {"assetDetailButtonMarginTop", NQVLayout::assetDetailButtonMarginTop, {14, 18, 18, 18}},
        {"searchResultsMarginSide", NQVLayout::searchResultsMarginSide, {18, 0, 0, 0}},
        {"phoneLeftSideCellContentHeight", NQVLayout::phoneLeftSideCellContentHeight, {90, 90, 90, 76}},
        {"tableCellVerticalSpacing", NQVLayout::tableCellVerticalSpacing, {2, 2, 2, 2}},
        {"seriesLandingLabelHorizontalMargin", NQVLayout::seriesLandingLabelHorizontalMargin, {20, 11, 12, 12}},
        {"seriesLandingTitleBaselineToTopMargin", NQVLayout::seriesLandingTitleBaselineToTopMargin, {120, 42, 44, 44}},
        {"seriesLandingSeasonSelectorHeight", NQVLayout::seriesLandingSeasonSelectorHeight, {0, 42, 44, 44}},
        {"seriesLandingTitleBaselineToSeasonSelector", NQVLayout::seriesLandingTitleBaselineToSeasonSelector, {0, 20, 20, 20}},
        {"seriesLandingSeasonSelectorLeftMargin", NQVLayout::seriesLandingSeasonSelectorLeftMargin, {0, 6, 6, 6}},
        {"seriesLandingSeasonSelectionRowHeight", NQVLayout::seriesLandingSeasonSelectionRowHeight, {0, 48, 48, 48}},
        {"seriesLandingSeasonSelectionBottomMargin", NQVLayout::seriesLandingSeasonSelectionBottomMargin, {0, 23, 23, 23}},
        {"seriesLandingHeaderHeight", NQVLayout::seriesLandingHeaderHeight, {0, 116, 118, 118}},
        {"seriesSeasonTopMargin", NQVLayout::seriesSeasonTopMargin, {36, 0, 0, 0}},
        {"collectionTitleLeftMargin", NQVLayout::collectionTitleLeftMargin, {20, 0, 0, 0}},
        {"collectionTitleWidth", NQVLayout::collectionTitleWidth, {716, 0, 0, 0}},
        {"collectionTitleBottomMargin", NQVLayout::collectionTitleBottomMargin, {44, 0, 0, 0}},
        {"collectionViewRightSideGutterWidth", NQVLayout::collectionViewRightSideGutterWidth, {60, 0, 0, 0}},
        {"playerTopControlsHeight", NQVLayout::playerTopControlsHeight, {96, 64, 64, 64}},
        {"playerBottomControlsHeight", NQVLayout::playerBottomControlsHeight, {96, 58, 54, 54}},
        {"playerTitleMarginTop", NQVLayout::playerTitleMarginTop, {31, 32, 34, 33}},
        {"playerSpacing", NQVLayout::playerSpacing, {20, 7, 5, 5}},
        {"playerSkipButtonInset", NQVLayout::playerSkipButtonInset, {88, 42, 32, 32}},
    };
    struct Screen {
        Size size;
        int column;
    };
    for (const Screen& screen : {Screen{{768, 1024}, 0}, Screen{{414, 736}, 1}, Screen{{375, 667}, 2},
                                 Screen{{320, 568}, 3}, Screen{{1024, 768}, 0}}) {
        NQVLayout::initializeForScreenBounds(screen.size);
        for (const Row& row : table) {
            EXPECT_EQ(row.getter(), row.values[screen.column])
                << row.name << " on " << screen.size.width << "x" << screen.size.height;
        }
        platform::ui::EdgeInsets insets = screen.column == 0 ? platform::ui::EdgeInsets{0, 15, 0, 15}
                                                             : platform::ui::EdgeInsets{};
        EXPECT_EQ(NQVLayout::seriesSegmentSectionInsets(), insets);
        Size hitArea = screen.column == 3 ? Size{300, 150} : Size{320, 190};
        EXPECT_EQ(NQVLayout::playerPlayButtonHitArea(), hitArea);
    }
}

TEST_F(NQVLayoutTests, SnapBelowLeavesNoGap) {
    auto root = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 100, 200));
    auto upper = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 10, 100, 37));
    auto lower = std::make_shared<platform::ui::View>();
    root->addSubview(upper);
    root->addSubview(lower);
    auto snap = autoSnapBelowView(*lower, *upper);
    platform::ui::pinEdgeToSuperviewEdge(*lower, platform::ui::Edge::Left);
    platform::ui::setDimensionsToSize(*lower, {10, 10});
    root->layoutIfNeeded();
    EXPECT_EQ(lower->frame().minY(), upper->frame().maxY());
    EXPECT_FALSE(lower->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(snap->firstAttribute(), platform::ui::LayoutAttribute::Top);
    EXPECT_EQ(snap->secondAttribute(), platform::ui::LayoutAttribute::Bottom);
    EXPECT_EQ(autoSnapBelowView(*lower, *upper, platform::ui::LayoutRelation::GreaterOrEqual)->relation(),
              platform::ui::LayoutRelation::GreaterOrEqual);
}

}  // namespace
}  // namespace nqv
