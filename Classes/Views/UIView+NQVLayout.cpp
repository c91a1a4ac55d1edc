/*
 * Holds one process-wide table of layout metrics chosen by screen size. initializeForScreenBounds
 * resets the table to shared defaults, classifies the size, and overlays that class's values. If
 * nobody has called it, the first accessor read does this from the main screen's bounds. Every
 * accessor reads through metrics(), so all of them see the same table, and a later call to
 * initializeForScreenBounds replaces values read before. Fields a class never sets keep their
 * default, which is mostly 0.
 */
#include "Classes/Views/UIView+NQVLayout.hpp"

#include <algorithm>

#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

namespace {

// Every number starts at 0, and the insets and size are default-constructed, so assigning
// Metrics{} clears the whole table.
struct Metrics {
    double menuMarginLeft = 0;
    double menuMarginTop = 0;
    double menuMarginBottom = 0;
    double menuSecondSectionHeaderHeight = 0;
    double welcomeCellLeftMargin = 0;
    double welcomeFeaturedMarginTop = 0;
    double aggregateCellMarginSide = 0;
    double aggregateCellTitleMarginTop = 0;
    double segmentEdgeInset = 0;
    double categorySegmentLeftMargin = 0;
    double categoryCarouselLeftMargin = 0;
    double categoryCarouselBottomMargin = 0;
    double categoryCarouselInterLabelMargin = 0;
    double assetDetailMarginTop = 0;
    double assetDetailMarginSide = 0;
    double assetDetailTitleMarginTop = 0;
    double assetDetailSummaryMarginTop = 0;
    double assetDetailButtonMarginTop = 0;
    double searchResultsMarginSide = 0;
    double phoneLeftSideCellContentHeight = 0;
    double tableCellVerticalSpacing = 0;
    double seriesLandingLabelHorizontalMargin = 0;
    double seriesLandingTitleBaselineToTopMargin = 0;
    double seriesLandingSeasonSelectorHeight = 0;
    double seriesLandingTitleBaselineToSeasonSelector = 0;
    double seriesLandingSeasonSelectorLeftMargin = 0;
    double seriesLandingSeasonSelectionRowHeight = 0;
    double seriesLandingSeasonSelectionBottomMargin = 0;
    double seriesLandingHeaderHeight = 0;
    platform::ui::EdgeInsets seriesSegmentSectionInsets;
    double seriesSeasonTopMargin = 0;
    double collectionTitleLeftMargin = 0;
    double collectionTitleWidth = 0;
    double collectionTitleBottomMargin = 0;
    double collectionViewRightSideGutterWidth = 0;
    double playerTopControlsHeight = 0;
    double playerBottomControlsHeight = 0;
    double playerTitleMarginTop = 0;
    double playerSpacing = 0;
    double playerSkipButtonInset = 0;
    platform::ui::Size playerPlayButtonHitArea;
};

// Function-local statics keep the table and its flag in one place and create them on first use.
Metrics& storage() {
    static Metrics metrics;
    return metrics;
}

bool& initialized() {
    static bool value = false;
    return value;
}

// On the lazy path, the first read without a prior initializeForScreenBounds classifies the main
// screen; later reads return the stored table as it is.
const Metrics& metrics() {
    if (!initialized()) NQVLayout::initializeForScreenBounds(platform::ui::Screen::main().bounds().size);
    return storage();
}

void writeDefaults(Metrics& m) {
    // The reset comes first so that nothing from an earlier class survives a second
    // initialization; the values that follow are the ones the class overlays may override.
    m = Metrics{};
    m.aggregateCellMarginSide = 10;
    m.aggregateCellTitleMarginTop = 14;
    m.menuSecondSectionHeaderHeight = 45;
    m.segmentEdgeInset = 25;
    m.assetDetailTitleMarginTop = 24;
    m.assetDetailMarginSide = 12;
    m.assetDetailMarginTop = 0;
    m.phoneLeftSideCellContentHeight = 90;
    m.tableCellVerticalSpacing = 2;
    // Only the IPhone5 class replaces this 320 by 190 hit area.
    m.playerPlayButtonHitArea = {320, 190};
}

// Overlays the largest class. Fields it leaves alone keep their defaults, so
// aggregateCellMarginSide stays 10 and phoneLeftSideCellContentHeight stays 90.
void initializeForIPad(Metrics& m) {
    m.menuMarginLeft = 21;
    m.menuMarginTop = 22;
    m.menuMarginBottom = 44;
    m.welcomeCellLeftMargin = 20;
    m.welcomeFeaturedMarginTop = 28;
    m.aggregateCellTitleMarginTop = 8;
    m.categoryCarouselLeftMargin = 24;
    m.categoryCarouselBottomMargin = 14;
    m.categoryCarouselInterLabelMargin = 12;
    m.assetDetailMarginTop = 22;
    m.assetDetailTitleMarginTop = 0;
    m.assetDetailSummaryMarginTop = 25;
    m.assetDetailButtonMarginTop = 14;
    m.searchResultsMarginSide = 18;
    // The series segment insets, seriesSeasonTopMargin, the welcome, category carousel and
    // collection-title metrics, the gutter and searchResultsMarginSide are set only here, so the
    // phone classes read them as 0.
    m.seriesLandingLabelHorizontalMargin = 20;
    m.seriesLandingTitleBaselineToTopMargin = 120;
    m.seriesSegmentSectionInsets = {0, 15, 0, 15};
    m.seriesSeasonTopMargin = 36;
    m.collectionTitleLeftMargin = 20;
    m.collectionTitleWidth = 716;
    m.collectionTitleBottomMargin = 44;
    m.collectionViewRightSideGutterWidth = 60;
    m.playerTopControlsHeight = 96;
    m.playerBottomControlsHeight = 96;
    m.playerTitleMarginTop = 31;
    m.playerSpacing = 20;
    m.playerSkipButtonInset = 88;
}

// Shared by all three phone classes and called first in each, so any value they set afterwards
// wins. For example, playerTopControlsHeight is 64 on every phone class and 96 on the IPad class.
void writePhoneCommon(Metrics& m) {
    m.menuMarginLeft = 20;
    m.categorySegmentLeftMargin = 31;
    m.assetDetailSummaryMarginTop = 18;
    m.assetDetailButtonMarginTop = 18;
    m.aggregateCellTitleMarginTop = 16;
    m.seriesLandingTitleBaselineToSeasonSelector = 20;
    m.seriesLandingSeasonSelectorLeftMargin = 6;
    m.seriesLandingSeasonSelectionRowHeight = 48;
    m.seriesLandingSeasonSelectionBottomMargin = 23;
    m.playerTopControlsHeight = 64;
}

// Keeps the default segmentEdgeInset of 25, which the two smaller phone classes cut to 15.
void initializeForIPhone6Plus(Metrics& m) {
    writePhoneCommon(m);
    m.menuMarginTop = 44;
    m.menuMarginBottom = 44;
    m.aggregateCellMarginSide = 12;
    m.seriesLandingLabelHorizontalMargin = 11;
    m.seriesLandingTitleBaselineToTopMargin = 42;
    m.seriesLandingSeasonSelectorHeight = 42;
    m.seriesLandingHeaderHeight = 116;
    m.playerBottomControlsHeight = 58;
    m.playerTitleMarginTop = 32;
    m.playerSpacing = 7;
    m.playerSkipButtonInset = 42;
}

void initializeForIPhone6(Metrics& m) {
    writePhoneCommon(m);
    m.menuMarginTop = 18;
    m.menuMarginBottom = 44;
    m.segmentEdgeInset = 15;
    m.seriesLandingLabelHorizontalMargin = 12;
    // IPhone6 and IPhone5 share a 44-point title baseline and selector height; IPhone6Plus uses 42
    // for both.
    m.seriesLandingTitleBaselineToTopMargin = 44;
    m.seriesLandingSeasonSelectorHeight = 44;
    m.seriesLandingHeaderHeight = 118;
    m.playerBottomControlsHeight = 54;
    m.playerTitleMarginTop = 34;
    m.playerSpacing = 5;
    m.playerSkipButtonInset = 32;
}

// Differs from the IPhone6 class only in menu bottom margin (20), second section header (24), side
// margin (8), left-cell height (76), title top (33) and play button hit area (300 by 150).
void initializeForIPhone5(Metrics& m) {
    writePhoneCommon(m);
    m.menuMarginTop = 18;
    m.menuMarginBottom = 20;
    m.menuSecondSectionHeaderHeight = 24;
    m.aggregateCellMarginSide = 8;
    m.segmentEdgeInset = 15;
    m.phoneLeftSideCellContentHeight = 76;
    m.seriesLandingLabelHorizontalMargin = 12;
    m.seriesLandingTitleBaselineToTopMargin = 44;
    m.seriesLandingSeasonSelectorHeight = 44;
    m.seriesLandingHeaderHeight = 118;
    m.playerBottomControlsHeight = 54;
    m.playerTitleMarginTop = 33;
    m.playerSpacing = 5;
    m.playerSkipButtonInset = 32;
    m.playerPlayButtonHitArea = {300, 150};
}

}  // namespace

namespace NQVLayout {

// Orientation does not matter because the shorter and longer sides are compared. For example, 768
// by 1024 gives IPad, 414 by 736 gives IPhone6Plus, and 375 by 667 gives IPhone6.
NQVDeviceClass deviceClassForScreenSize(platform::ui::Size size) {
    double shorter = std::min(size.width, size.height);
    double longer = std::max(size.width, size.height);
    if (longer >= 1024 && shorter >= 768) return NQVDeviceClass::IPad;
    if (longer >= 736 && longer < 1024 && shorter >= 414 && shorter < 768) return NQVDeviceClass::IPhone6Plus;
    if (longer >= 667 && longer < 736 && shorter >= 375 && shorter < 414) return NQVDeviceClass::IPhone6;
    // Every other size lands here, including sizes between the bands. For example, 1100 by 700 is
    // long enough for IPad but too narrow, and its length rules out the phone bands, so it gets
    // IPhone5.
    return NQVDeviceClass::IPhone5;
}

void initializeForScreenBounds(platform::ui::Size size) {
    Metrics& m = storage();
    writeDefaults(m);
    // Each class that deviceClassForScreenSize can return has its overlay here, so exactly one
    // overlay runs.
    switch (deviceClassForScreenSize(size)) {
    case NQVDeviceClass::IPad: initializeForIPad(m); break;
    case NQVDeviceClass::IPhone6Plus: initializeForIPhone6Plus(m); break;
    case NQVDeviceClass::IPhone6: initializeForIPhone6(m); break;
    case NQVDeviceClass::IPhone5: initializeForIPhone5(m); break;
    }
    // Set only after the overlay, so from then on the lazy path in metrics() skips set-up,
    // including after an explicit call.
    initialized() = true;
}

// Each accessor goes through metrics(), so whichever is read first triggers set-up from the main
// screen if needed.
double menuMarginLeft() { return metrics().menuMarginLeft; }
double menuMarginTop() { return metrics().menuMarginTop; }
double menuMarginBottom() { return metrics().menuMarginBottom; }
double menuSecondSectionHeaderHeight() { return metrics().menuSecondSectionHeaderHeight; }
double welcomeCellLeftMargin() { return metrics().welcomeCellLeftMargin; }
double welcomeFeaturedMarginTop() { return metrics().welcomeFeaturedMarginTop; }
double aggregateCellMarginSide() { return metrics().aggregateCellMarginSide; }
double aggregateCellTitleMarginTop() { return metrics().aggregateCellTitleMarginTop; }
double segmentEdgeInset() { return metrics().segmentEdgeInset; }
double categorySegmentLeftMargin() { return metrics().categorySegmentLeftMargin; }
double categoryCarouselLeftMargin() { return metrics().categoryCarouselLeftMargin; }
double categoryCarouselBottomMargin() { return metrics().categoryCarouselBottomMargin; }
double categoryCarouselInterLabelMargin() { return metrics().categoryCarouselInterLabelMargin; }
double assetDetailMarginTop() { return metrics().assetDetailMarginTop; }
double assetDetailMarginSide() { return metrics().assetDetailMarginSide; }
double assetDetailTitleMarginTop() { return metrics().assetDetailTitleMarginTop; }
double assetDetailSummaryMarginTop() { return metrics().assetDetailSummaryMarginTop; }
double assetDetailButtonMarginTop() { return metrics().assetDetailButtonMarginTop; }
double searchResultsMarginSide() { return metrics().searchResultsMarginSide; }
double phoneLeftSideCellContentHeight() { return metrics().phoneLeftSideCellContentHeight; }
double tableCellVerticalSpacing() { return metrics().tableCellVerticalSpacing; }
double seriesLandingLabelHorizontalMargin() { return metrics().seriesLandingLabelHorizontalMargin; }
double seriesLandingTitleBaselineToTopMargin() { return metrics().seriesLandingTitleBaselineToTopMargin; }
double seriesLandingSeasonSelectorHeight() { return metrics().seriesLandingSeasonSelectorHeight; }
double seriesLandingTitleBaselineToSeasonSelector() { return metrics().seriesLandingTitleBaselineToSeasonSelector; }
double seriesLandingSeasonSelectorLeftMargin() { return metrics().seriesLandingSeasonSelectorLeftMargin; }
double seriesLandingSeasonSelectionRowHeight() { return metrics().seriesLandingSeasonSelectionRowHeight; }
double seriesLandingSeasonSelectionBottomMargin() { return metrics().seriesLandingSeasonSelectionBottomMargin; }
double seriesLandingHeaderHeight() { return metrics().seriesLandingHeaderHeight; }
platform::ui::EdgeInsets seriesSegmentSectionInsets() { return metrics().seriesSegmentSectionInsets; }
double seriesSeasonTopMargin() { return metrics().seriesSeasonTopMargin; }
double collectionTitleLeftMargin() { return metrics().collectionTitleLeftMargin; }
double collectionTitleWidth() { return metrics().collectionTitleWidth; }
double collectionTitleBottomMargin() { return metrics().collectionTitleBottomMargin; }
double collectionViewRightSideGutterWidth() { return metrics().collectionViewRightSideGutterWidth; }
double playerTopControlsHeight() { return metrics().playerTopControlsHeight; }
double playerBottomControlsHeight() { return metrics().playerBottomControlsHeight; }
double playerTitleMarginTop() { return metrics().playerTitleMarginTop; }
double playerSpacing() { return metrics().playerSpacing; }
double playerSkipButtonInset() { return metrics().playerSkipButtonInset; }
platform::ui::Size playerPlayButtonHitArea() { return metrics().playerPlayButtonHitArea; }

}  // namespace NQVLayout

std::shared_ptr<platform::ui::LayoutConstraint> autoSnapBelowView(platform::ui::View& view, platform::ui::View& other,
                                                                  platform::ui::LayoutRelation relation) {
    // Sets view.top in the given relation to other.bottom with no gap; with a greater-or-equal
    // relation the view may sit lower, but never above other's bottom edge.
    return platform::ui::pinEdge(view, platform::ui::Edge::Top, platform::ui::Edge::Bottom, other, 0, relation);
}

}  // namespace nqv
