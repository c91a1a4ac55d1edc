/*
 * Builds the now-playing row of the cast list in code. On the left is a thumbnail with a centred
 * play/pause icon; the title and subtitle sit to its right. A full-width ready message is pinned
 * to the top and a full-width Disconnect button runs along the bottom. setChromecastState fills
 * these from a state snapshot and installs the touch handlers on first use, and the handlers call
 * back to the weak cell delegate. prepareForReuse blanks the views so a reused cell shows nothing
 * stale.
 */
#include "Classes/ViewControllers/Chromecast/WEVChromecastConnectedDeviceViewCell.hpp"

#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Views/UIColor+Appearance.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
// Thumbnail height in points; the image request multiplies it by the screen scale.
constexpr double kConnectedCellThumbHeight = 88;
constexpr double kConnectedCellMargin = 8;
// Height of both the top ready bar and the bottom Disconnect button.
constexpr double kConnectedCellBarHeight = 44;

// The width of the thumbnail for its height, from the "THUMB" kind's shape.
double connectedCellThumbWidth() {
    auto master = ImageList::masterList();
    auto thumb = master ? master->assetOfType("THUMB") : nullptr;
    // With no THUMB kind or a non-positive height, falls back to 16:9, so 88 points high gives
    // about 156.4 points wide.
    if (!thumb || thumb->size().height <= 0) return kConnectedCellThumbHeight * 16 / 9;
    // For example, a 320x180 THUMB kind gives 88*320/180, about 156.4 points.
    return kConnectedCellThumbHeight * thumb->size().width / thumb->size().height;
}
}  // namespace

WEVChromecastConnectedDeviceViewCell::WEVChromecastConnectedDeviceViewCell() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(chromecastListBackgroundColor());
    auto& content = contentView();

    thumbView_ = ui::makeAutoLayoutView<ui::RemoteImageView>();
    thumbView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    content.addSubview(thumbView_);
    ui::pinEdgeToSuperviewEdge(*thumbView_, ui::Edge::Top, kConnectedCellMargin);
    ui::pinEdgeToSuperviewEdge(*thumbView_, ui::Edge::Left, kConnectedCellMargin);
    ui::setDimension(*thumbView_, ui::Dimension::Height, kConnectedCellThumbHeight);
    // The width is fixed once, at construction, from the master list as it is at that time.
    ui::setDimension(*thumbView_, ui::Dimension::Width, connectedCellThumbWidth());

    playIcon_ = ui::makeAutoLayoutView<ui::ImageView>();
    playIcon_->setBackgroundColor(Appearance::alphaUnderlayColor());
    playIcon_->setContentMode(ui::ContentMode::Center);
    // Enabled so the tap recognizer added in installActions receives touches on the icon.
    playIcon_->setUserInteractionEnabled(true);
    playIcon_->setAccessibilityIdentifier("play/pause");
    content.addSubview(playIcon_);
    // Centred on the thumbnail in both axes.
    ui::alignAxis(*playIcon_, ui::Axis::Horizontal, *thumbView_);
    ui::alignAxis(*playIcon_, ui::Axis::Vertical, *thumbView_);

    readyLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    readyLabel_->setLabelType(4);
    readyLabel_->setTextColor(ui::Color::whiteColor());
    readyLabel_->setTextAlignment(ui::TextAlignment::Center);
    content.addSubview(readyLabel_);
    ui::pinEdgeToSuperviewEdge(*readyLabel_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*readyLabel_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*readyLabel_, ui::Edge::Right, 0);
    ui::setDimension(*readyLabel_, ui::Dimension::Height, kConnectedCellBarHeight);

    titleLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    titleLabel_->setLabelType(1);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    content.addSubview(titleLabel_);
    ui::pinEdgeToSuperviewEdge(*titleLabel_, ui::Edge::Top, kConnectedCellMargin);
    ui::pinEdgeToSuperviewEdge(*titleLabel_, ui::Edge::Right, kConnectedCellMargin);
    ui::pinEdge(*titleLabel_, ui::Edge::Left, ui::Edge::Right, *thumbView_, kConnectedCellMargin);

    subtitleLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    subtitleLabel_->setLabelType(2);
    subtitleLabel_->setTextColor(ui::Color::lightGray());
    content.addSubview(subtitleLabel_);
    ui::pinEdge(*subtitleLabel_, ui::Edge::Top, ui::Edge::Bottom, *titleLabel_, kConnectedCellMargin);
    ui::pinEdgeToSuperviewEdge(*subtitleLabel_, ui::Edge::Right, kConnectedCellMargin);
    ui::pinEdge(*subtitleLabel_, ui::Edge::Left, ui::Edge::Right, *thumbView_, kConnectedCellMargin);

    disconnectButton_ = ui::makeAutoLayoutView<ui::Button>();
    disconnectButton_->setTitle(platform::localizedString("Disconnect"));
    disconnectButton_->setTitleColor(ui::Color::rgba(0, 122.0 / 255, 1));
    content.addSubview(disconnectButton_);
    ui::pinEdgeToSuperviewEdge(*disconnectButton_, ui::Edge::Bottom, 0);
    ui::pinEdgeToSuperviewEdge(*disconnectButton_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*disconnectButton_, ui::Edge::Right, 0);
    ui::setDimension(*disconnectButton_, ui::Dimension::Height, kConnectedCellBarHeight);
}

void WEVChromecastConnectedDeviceViewCell::installActions() {
    // Guarded so that configuring the cell again after reuse does not stack duplicate handlers.
    if (actionsInstalled_) return;
    actionsInstalled_ = true;
    // The handlers are owned by the views inside the cell; capturing the cell weakly keeps them
    // from holding it alive.
    std::weak_ptr<WEVChromecastConnectedDeviceViewCell> weak =
        std::static_pointer_cast<WEVChromecastConnectedDeviceViewCell>(shared_from_this());
    ui::addGestureRecognizer(*playIcon_, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->playPressed();
    }));
    // On touch down, not on touch up.
    ui::addControlAction(*disconnectButton_, ui::ControlEvent::kTouchDown, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->disconnectPressed();
    });
}

void WEVChromecastConnectedDeviceViewCell::setChromecastState(const ChromecastStateDataModel& state) {
    installActions();
    chromecastState_ = state;
    titleLabel_->setText(state.title.value_or(""));
    subtitleLabel_->setText(state.subtitle.value_or(""));
    readyLabel_->setText(state.ready ? platform::localizedString("Ready to cast videos from this app.") : "");
    // Playing shows pause, and otherwise any item shows play; with neither, the icon and
    // isPauseIcon_ keep their previous values.
    if (state.playing) {
        playIcon_->setImage(ui::Image::named(kImageName_CastPauseButton));
        isPauseIcon_ = true;
    } else if (state.item) {
        playIcon_->setImage(ui::Image::named(kImageName_CastPlayButton));
        isPauseIcon_ = false;
    }
    std::optional<std::string> url;
    if (state.item && state.item->images()) {
        // Asks for pixels, not points: on a 2x screen the 88-point thumbnail requests a THUMB
        // about 176 pixels high.
        const double height = kConnectedCellThumbHeight * ui::Screen::main().scale();
        if (auto asset = state.item->images()->assetOfType("THUMB", DesiredHeight{height})) {
            if (auto address = asset->url()) url = address->absoluteString();
        }
    }
    // Always set, so a state with no item or no thumbnail address clears the previous image URL.
    thumbView_->setURL(url);
}

void WEVChromecastConnectedDeviceViewCell::playPressed() {
    auto delegate = cellDelegate();
    if (!delegate) return;
    // The icon on screen decides the action: a pause icon pauses, while a play icon, or none,
    // resumes.
    if (isPauseIcon_) delegate->didPause();
    else delegate->didResume();
}

void WEVChromecastConnectedDeviceViewCell::disconnectPressed() {
    // Sends whatever device the list set, which stays null if none was set.
    if (auto delegate = cellDelegate()) delegate->disconnectFromDevice(device_);
}

void WEVChromecastConnectedDeviceViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Pending loads are cancelled first, so an image still loading for the old row cannot land
    // after the view is cleared.
    thumbView_->cancelImageLoads();
    thumbView_->setCrossfadeDuration(0);
    thumbView_->setURL(std::nullopt);
    thumbView_->setImage(nullptr);
    titleLabel_->setText("");
    subtitleLabel_->setText("");
    readyLabel_->setText("");
    // Device, state and delegate are not cleared here; the list sets them again when it configures
    // the cell.
    playIcon_->setImage(nullptr);
    isPauseIcon_ = false;
}

}  // namespace nqv
