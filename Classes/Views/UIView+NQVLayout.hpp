#pragma once
// Layout metrics per device class, and the snap-below constraint. The metrics are fixed once for
// the device class of the main screen, before the first screen reads them (the application calls
// initializeForScreenBounds at start; a read before that initialises from the main screen). The
// class is chosen from the screen's shorter and longer side, so that a tablet in landscape is
// still the iPad class. Main thread only.

#include <memory>

#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"

namespace nqv {

enum class NQVDeviceClass { IPad, IPhone6Plus, IPhone6, IPhone5 };

namespace NQVLayout {

// The device class of a screen of these bounds (points).
NQVDeviceClass deviceClassForScreenSize(platform::ui::Size size);
// Writes the defaults and then the class's values; the load-time step (tests call it again).
void initializeForScreenBounds(platform::ui::Size size);

double menuMarginLeft();
double menuMarginTop();
double menuMarginBottom();
double menuSecondSectionHeaderHeight();
double welcomeCellLeftMargin();
double welcomeFeaturedMarginTop();
double aggregateCellMarginSide();
double aggregateCellTitleMarginTop();
double segmentEdgeInset();
double categorySegmentLeftMargin();
double categoryCarouselLeftMargin();
double categoryCarouselBottomMargin();
double categoryCarouselInterLabelMargin();
double assetDetailMarginTop();
double assetDetailMarginSide();
double assetDetailTitleMarginTop();
double assetDetailSummaryMarginTop();
double assetDetailButtonMarginTop();
double searchResultsMarginSide();
double phoneLeftSideCellContentHeight();
double tableCellVerticalSpacing();
double seriesLandingLabelHorizontalMargin();
double seriesLandingTitleBaselineToTopMargin();
double seriesLandingSeasonSelectorHeight();
double seriesLandingTitleBaselineToSeasonSelector();
double seriesLandingSeasonSelectorLeftMargin();
double seriesLandingSeasonSelectionRowHeight();
double seriesLandingSeasonSelectionBottomMargin();
double seriesLandingHeaderHeight();
platform::ui::EdgeInsets seriesSegmentSectionInsets();
double seriesSeasonTopMargin();
double collectionTitleLeftMargin();
double collectionTitleWidth();
double collectionTitleBottomMargin();
double collectionViewRightSideGutterWidth();
double playerTopControlsHeight();
double playerBottomControlsHeight();
double playerTitleMarginTop();
double playerSpacing();
double playerSkipButtonInset();
platform::ui::Size playerPlayButtonHitArea();

}  // namespace NQVLayout

// The view's top edge in `relation` to the other view's bottom edge, offset 0, installed.
std::shared_ptr<platform::ui::LayoutConstraint> autoSnapBelowView(
    platform::ui::View& view, platform::ui::View& other,
    platform::ui::LayoutRelation relation = platform::ui::LayoutRelation::Equal);

}  // namespace nqv
