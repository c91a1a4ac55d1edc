/*
 * Lays out the phone player's controls after the base viewDidLoad. An underlay with top and bottom
 * bars sits under the controls layer, and each button and label is placed relative to those bars,
 * the controls layer or the root view. A second, dimmed underlay for captions sits between the
 * bars and starts fully transparent.
 */
#include "Classes/ViewControllers/WEVPhoneVideoViewController.hpp"

#include "Classes/ViewControllers/WEVVideoViewControllerLayout.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/VolumeView.hpp"

namespace nqv {

namespace ui = platform::ui;

void WEVPhoneVideoViewController::viewDidLoad() {
    WEVVideoViewController::viewDidLoad();
    auto& root = *view();
    const double spacing = NQVLayout::playerSpacing();
    const double skipInset = NQVLayout::playerSkipButtonInset();

    // The underlay goes beneath the controls layer and is pinned to its superview before the bars
    // are pinned inside it.
    controlsUnderlayView_ = video_layout::insertUnderlay(root, *controlsLayer_);
    auto bars = video_layout::makeBars(*controlsUnderlayView_);
    ui::pinEdgesToSuperviewEdges(*controlsUnderlayView_);
    video_layout::pinBars(bars);

    // Clear backgrounds let the underlay bars show through the buttons.
    for (const auto& button : {closeButton_, pauseButton_, rewindButton_, forwardButton_, chromecastButton_, closedCaptioningButton_}) {
        button->setBackgroundColor(ui::Color::clear());
    }
    video_layout::placeCommon(root, *controlsLayer_, *closeButton_, *assetPrimaryTitle_, *assetSecondaryTitle_,
                              *airPlayButton_);
    // High hugging keeps the primary title from stretching horizontally.
    assetPrimaryTitle_->setContentHuggingPriority(ui::LayoutPriority::kDefaultHigh, ui::LayoutAxis::Horizontal);
    // The secondary title ends 44 points to the left of the cast button's left edge.
    ui::pinEdge(*assetSecondaryTitle_, ui::Edge::Right, ui::Edge::Left, *chromecastButton_, -44);

    // The pause button's enlarged hit area is centred on the controls layer.
    ui::setDimensionsToSize(*pauseButton_, NQVLayout::playerPlayButtonHitArea());
    ui::alignAxis(*pauseButton_, ui::Axis::Vertical, *controlsLayer_);
    ui::alignAxis(*pauseButton_, ui::Axis::Horizontal, *controlsLayer_);
    // The skip buttons sit skipInset points in from the root's left and right sides, centred
    // vertically on the root.
    ui::pinEdge(*rewindButton_, ui::Edge::Left, ui::Edge::Left, root, skipInset);
    ui::alignAxis(*rewindButton_, ui::Axis::Horizontal, root);
    ui::pinEdge(*forwardButton_, ui::Edge::Right, ui::Edge::Right, root, -skipInset);
    ui::alignAxis(*forwardButton_, ui::Axis::Horizontal, root);

    // In the top bar, the 44-point route container sits spacing points from the right. The cast
    // button sits spacing points to its left, and both align with the bar's bottom.
    ui::setDimensionsToSize(*airPlayContainer_, ui::Size{44, 44});
    ui::pinEdge(*airPlayContainer_, ui::Edge::Right, ui::Edge::Right, *bars.top, -spacing);
    ui::pinEdge(*airPlayContainer_, ui::Edge::Bottom, ui::Edge::Bottom, *bars.top);
    ui::setDimensionsToSize(*chromecastButton_, ui::Size{44, 44});
    ui::pinEdge(*chromecastButton_, ui::Edge::Right, ui::Edge::Left, *airPlayContainer_, -spacing);
    ui::pinEdge(*chromecastButton_, ui::Edge::Bottom, ui::Edge::Bottom, *bars.top);

    // The fixed 70-point width keeps the seek bar's ends still as the time text changes.
    currentTimeLabel_->setText("00:00");
    ui::setDimension(*currentTimeLabel_, ui::Dimension::Width, 70);
    ui::pinEdge(*currentTimeLabel_, ui::Edge::Left, ui::Edge::Left, root, spacing);
    ui::alignAxis(*currentTimeLabel_, ui::Axis::Horizontal, *bars.bottom);

    // In the bottom bar, the caption button is on the right, the remaining time sits to its left,
    // and the seek bar spans between the two time labels.
    ui::setDimensionsToSize(*closedCaptioningButton_, ui::Size{44, 44});
    ui::pinEdge(*closedCaptioningButton_, ui::Edge::Right, ui::Edge::Right, *bars.bottom, -spacing);
    ui::alignAxis(*closedCaptioningButton_, ui::Axis::Horizontal, *bars.bottom);

    remainingTimeLabel_->setText("00:00");
    ui::setDimension(*remainingTimeLabel_, ui::Dimension::Width, 70);
    ui::pinEdge(*remainingTimeLabel_, ui::Edge::Right, ui::Edge::Left, *closedCaptioningButton_);
    ui::alignAxis(*remainingTimeLabel_, ui::Axis::Horizontal, *bars.bottom);

    ui::pinEdge(*seekbar_, ui::Edge::Left, ui::Edge::Right, *currentTimeLabel_);
    ui::pinEdge(*seekbar_, ui::Edge::Right, ui::Edge::Left, *remainingTimeLabel_);
    ui::alignAxis(*seekbar_, ui::Axis::Horizontal, *bars.bottom);

    closedCaptionUnderlayView_ = video_layout::insertUnderlay(root, *controlsLayer_);
    closedCaptionUnderlayView_->setBackgroundColor(video_layout::dimColor());
    // Starts invisible; the caption underlay does not show until its alpha is raised.
    closedCaptionUnderlayView_->setAlpha(0);
    video_layout::pinBetweenBars(*closedCaptionUnderlayView_, bars);
    root.setNeedsUpdateConstraints();
}

}  // namespace nqv
