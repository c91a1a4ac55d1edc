/*
 * Lays out the tablet player screen after the shared base screen has built every control. It adds
 * two underlays: the bars go inside the first, and the second, dimmed one sits between the bars
 * for the caption menu. Each control is then pinned with auto layout to the root view, the
 * controls layer or one of the bars. The bottom bar holds one row of controls aligned on the
 * play/pause button. The top bar holds the volume slider and its icon, the route container and the
 * cast button, each at a fixed offset from the bar's right edge. The base viewDidLoad has to run
 * first, because every member placed here is created there.
 */
#include "Classes/ViewControllers/WEVTabletVideoViewController.hpp"

#include "Classes/ViewControllers/WEVVideoViewControllerLayout.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/VolumeView.hpp"

namespace nqv {

namespace ui = platform::ui;

void WEVTabletVideoViewController::viewDidLoad() {
    // The base creates the controls layer and every button, label and the seek bar through
    // buildControls, so everything below relies on them being non-null.
    WEVVideoViewController::viewDidLoad();
    auto& root = *view();
    const double spacing = NQVLayout::playerSpacing();
    const double skipInset = NQVLayout::playerSkipButtonInset();

    // The bars are built inside the controls underlay, so they fade with it when applyLook sets
    // the underlay alpha.
    controlsUnderlayView_ = video_layout::insertUnderlay(root, *controlsLayer_);
    auto bars = video_layout::makeBars(*controlsUnderlayView_);
    closedCaptionUnderlayView_ = video_layout::insertUnderlay(root, *controlsLayer_);
    closedCaptionUnderlayView_->setBackgroundColor(video_layout::dimColor());
    // Starts invisible; of the looks, only the caption-menu look raises it to 1, and every other
    // look returns it to 0.
    closedCaptionUnderlayView_->setAlpha(0);

    // Each button gets a clear background, so the bar behind it shows through.
    for (const auto& button : {closeButton_, pauseButton_, rewindButton_, forwardButton_, chromecastButton_, closedCaptioningButton_}) {
        button->setBackgroundColor(ui::Color::clear());
    }
    video_layout::placeCommon(root, *controlsLayer_, *closeButton_, *assetPrimaryTitle_, *assetSecondaryTitle_,
                              *airPlayButton_);
    video_layout::pinBetweenBars(*closedCaptionUnderlayView_, bars);

    // The play/pause button has a fixed 44×44 size, sits `spacing` in from the left and is centred
    // on the bottom bar; the rest of the row aligns to it.
    ui::setDimensionsToSize(*pauseButton_, ui::Size{44, 44});
    ui::pinEdge(*pauseButton_, ui::Edge::Left, ui::Edge::Left, root, spacing);
    ui::alignAxis(*pauseButton_, ui::Axis::Horizontal, *bars.bottom);
    // The skip buttons are pinned only horizontally here; their vertical place comes from the
    // alignment loop below.
    ui::pinEdge(*rewindButton_, ui::Edge::Left, ui::Edge::Left, root, skipInset);
    ui::pinEdge(*forwardButton_, ui::Edge::Right, ui::Edge::Right, root, -skipInset);

    // The seek bar is the root width minus twice 222 points; on a 1024-point root it is 580 points
    // wide, and its bottom is 20 points above the controls layer's bottom.
    ui::pinEdge(*seekbar_, ui::Edge::Left, ui::Edge::Left, root, kSeekbarSideInset);
    ui::pinEdge(*seekbar_, ui::Edge::Right, ui::Edge::Right, root, -kSeekbarSideInset);
    ui::pinEdge(*seekbar_, ui::Edge::Bottom, ui::Edge::Bottom, *controlsLayer_, -20);

    currentTimeLabel_->setBackgroundColor(ui::Color::clear());
    // Placeholder text, shown until the position observers set the formatted times after playback
    // starts.
    currentTimeLabel_->setText("00:00");
    ui::setDimension(*currentTimeLabel_, ui::Dimension::Width, 70);
    // Each time label is 70 wide and 8 points from the bar, so with the 222 inset its outer edge
    // ends 222 − 8 − 70 = 144 points from the screen edge.
    ui::pinEdge(*currentTimeLabel_, ui::Edge::Right, ui::Edge::Left, *seekbar_, -8);
    remainingTimeLabel_->setBackgroundColor(ui::Color::clear());
    remainingTimeLabel_->setText("00:00");
    ui::setDimension(*remainingTimeLabel_, ui::Dimension::Width, 70);
    ui::pinEdge(*remainingTimeLabel_, ui::Edge::Left, ui::Edge::Right, *seekbar_, 8);
    // One row: play/pause, rewind, current time, seek bar, remaining time, forward.
    for (const auto& member : std::vector<std::shared_ptr<ui::View>>{rewindButton_, currentTimeLabel_, seekbar_,
                                                                      remainingTimeLabel_, forwardButton_}) {
        // Aligning each member's horizontal axis with the play/pause button's puts the whole row
        // on one line.
        ui::alignAxis(*member, ui::Axis::Horizontal, *pauseButton_);
    }

    ui::setDimensionsToSize(*closedCaptioningButton_, ui::Size{44, 44});
    // This button was added to the root view, not the controls layer, so it fades separately
    // through applyLook's caption-button alpha.
    ui::pinEdge(*closedCaptioningButton_, ui::Edge::Right, ui::Edge::Right, *bars.bottom, -spacing);
    ui::alignAxis(*closedCaptioningButton_, ui::Axis::Horizontal, *bars.bottom);

    // The volume view is made here rather than in buildControls, and it must be in the controls
    // layer before the next call. That call fails a precondition when it finds no volume view or
    // no slider among its subviews.
    volumeControl_ = ui::makeAutoLayoutView<ui::VolumeView>();
    // Its own route button is hidden; routing is offered by the separate route container.
    volumeControl_->setShowsRouteButton(false);
    controlsLayer_->addSubview(volumeControl_);
    startRecievingVolumeSliderInteractions();
    auto volumeIcon = ui::makeAutoLayoutView<ui::ImageView>(ui::Image::named("volumeIcon_tablet"));
    controlsLayer_->addSubview(volumeIcon);
    // The slider's left edge is 12 points right of the icon, whose right edge is 164 from the
    // bar's right. The slider's right edge is `spacing` from the bar's right, so the slider is 152
    // − spacing points wide.
    ui::alignAxis(*volumeControl_, ui::Axis::Horizontal, *bars.top, -10);
    ui::pinEdge(*volumeControl_, ui::Edge::Right, ui::Edge::Right, *bars.top, -spacing);
    ui::pinEdge(*volumeControl_, ui::Edge::Left, ui::Edge::Right, *volumeIcon, 12);
    volumeControl_->setVolumeThumbImage(ui::Image::named("volumeThumb_tablet"));
    volumeControl_->setMaximumVolumeSliderImage(ui::Image::named("volumeTrackMaximum"));
    volumeControl_->setMinimumVolumeSliderImage(ui::Image::named("volumeTrackMinimum"));
    ui::alignAxis(*volumeIcon, ui::Axis::Horizontal, *bars.top);
    ui::pinEdge(*volumeIcon, ui::Edge::Right, ui::Edge::Right, *bars.top, -164);

    // The route container and the cast button are 44×44 with right edges 195 and 250 points in,
    // which leaves an 11-point gap between them.
    ui::setDimensionsToSize(*airPlayContainer_, ui::Size{44, 44});
    ui::pinEdge(*airPlayContainer_, ui::Edge::Right, ui::Edge::Right, *bars.top, -195);
    ui::alignAxis(*airPlayContainer_, ui::Axis::Horizontal, *bars.top);
    ui::setDimensionsToSize(*chromecastButton_, ui::Size{44, 44});
    ui::pinEdge(*chromecastButton_, ui::Edge::Right, ui::Edge::Right, *bars.top, -250);
    ui::alignAxis(*chromecastButton_, ui::Axis::Horizontal, *bars.top);

    ui::pinEdgesToSuperviewEdges(*controlsUnderlayView_);
    video_layout::pinBars(bars);
    // Asks for a constraint update pass, so the constraints added here are applied on the next
    // layout.
    root.setNeedsUpdateConstraints();
}

}  // namespace nqv
