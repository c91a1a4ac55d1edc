/*
 * Tests NQVLayout, which keeps shared layout state chosen from a screen size by
 * initializeForScreenBounds and serves device-class metrics from static getters. It also tests
 * autoSnapBelowView, which ties one view's top to another's bottom. Each metric is read right
 * after the state is initialised for the screen in question, and the fixture resets the state from
 * the main screen after each test, so that later tests see the real device's metrics.
 */
#include "Classes/Views/UIView+NQVLayout.hpp"

#include <gtest/gtest.h>

#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {
namespace {

using platform::ui::Size;

class NQVLayoutTests : public ::testing::Test {
protected:
    // Every test here changes the shared layout state, so it is put back from the main screen's
    // bounds after each test.
    void TearDown() override { NQVLayout::initializeForScreenBounds(platform::ui::Screen::main().bounds().size); }
};

TEST_F(NQVLayoutTests, DeviceClassComesFromTheScreensSides) {
    struct Case {
        Size screen;
        NQVDeviceClass expected;
    };
    // The class depends on the screen's sides in either orientation: 1024 × 768 is still a tablet
    // and 736 × 414 still a 6 Plus. One point narrower, 413 × 736, falls to IPhone5, and so does a
    // zero size.
    for (const Case& c : {Case{{768, 1024}, NQVDeviceClass::IPad}, Case{{1024, 1366}, NQVDeviceClass::IPad},
                          Case{{1024, 768}, NQVDeviceClass::IPad},  // a tablet in landscape
                          Case{{414, 736}, NQVDeviceClass::IPhone6Plus}, Case{{736, 414}, NQVDeviceClass::IPhone6Plus},
                          Case{{375, 667}, NQVDeviceClass::IPhone6}, Case{{320, 568}, NQVDeviceClass::IPhone5},
                          Case{{320, 480}, NQVDeviceClass::IPhone5}, Case{{413, 736}, NQVDeviceClass::IPhone5},
                          Case{{0, 0}, NQVDeviceClass::IPhone5}}) {
        EXPECT_EQ(NQVLayout::deviceClassForScreenSize(c.screen), c.expected) << c.screen.width << "x" << c.screen.height;
    }
}

// Spot values from the worked cases: where a class differs from the default, where it keeps it,
// and the metrics that belong to the other kind of device.
TEST_F(NQVLayoutTests, MetricsOfEachDeviceClass) {
    const Size iPad{768, 1024}, iPhone6Plus{414, 736}, iPhone6{375, 667}, iPhone5{320, 568};
    using Getter = double (*)();
    struct Case {
        const char* name;
        Getter metric;
        Size screen;
        double value;
    };
    // Each row is a getter, the screen it is initialised for, and the value expected there. For
    // example, the side margin is 10 on a 375 × 667 screen, 12 on 414 × 736 and 8 on 320 × 568.
    // Tablet-only and phone-only metrics read 0 on the other kind of device.
    const Case cases[] = {
        {"aggregateCellMarginSide", NQVLayout::aggregateCellMarginSide, iPhone6, 10},  // the default
        {"aggregateCellMarginSide", NQVLayout::aggregateCellMarginSide, iPhone6Plus, 12},
        {"aggregateCellMarginSide", NQVLayout::aggregateCellMarginSide, iPhone5, 8},
        {"assetDetailTitleMarginTop", NQVLayout::assetDetailTitleMarginTop, iPad, 0},  // default 24
        {"assetDetailTitleMarginTop", NQVLayout::assetDetailTitleMarginTop, iPhone6, 24},
        {"tableCellVerticalSpacing", NQVLayout::tableCellVerticalSpacing, iPad, 2},
        {"tableCellVerticalSpacing", NQVLayout::tableCellVerticalSpacing, iPhone5, 2},
        // The phone series landing has no metrics on a tablet.
        {"seriesLandingHeaderHeight", NQVLayout::seriesLandingHeaderHeight, iPad, 0},
        {"seriesLandingSeasonSelectorHeight", NQVLayout::seriesLandingSeasonSelectorHeight, iPad, 0},
        {"seriesLandingSeasonSelectionRowHeight", NQVLayout::seriesLandingSeasonSelectionRowHeight, iPad, 0},
        // The tablet layouts have none on any phone.
        {"welcomeCellLeftMargin", NQVLayout::welcomeCellLeftMargin, iPhone6Plus, 0},
        {"collectionTitleWidth", NQVLayout::collectionTitleWidth, iPhone6, 0},
        {"collectionViewRightSideGutterWidth", NQVLayout::collectionViewRightSideGutterWidth, iPhone5, 0},
    };
    for (const Case& c : cases) {
        // Initialise before each read, because every getter answers for whatever screen was set
        // last.
        NQVLayout::initializeForScreenBounds(c.screen);
        EXPECT_EQ(c.metric(), c.value) << c.name << " on " << c.screen.width << "x" << c.screen.height;
    }
    // Tablet metrics are there on a tablet, and the play button keeps its default hit area.
    NQVLayout::initializeForScreenBounds(iPad);
    EXPECT_GT(NQVLayout::collectionTitleWidth(), 0);
    // The play button's hit area on a tablet is the default 320 × 190.
    EXPECT_EQ(NQVLayout::playerPlayButtonHitArea(), (Size{320, 190}));
}

// upper spans y 10 to 47. The snap puts lower's top at 47, and the left pin and 10 × 10 size fix
// the rest of its frame. A second call with GreaterOrEqual returns a constraint with that
// relation.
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
