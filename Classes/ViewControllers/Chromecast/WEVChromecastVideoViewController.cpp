/*
 * Builds the cast remote-control screen. On load it takes a player from the cast manager, or one
 * made with a null connection when there is no manager, then lays out the titles, the play/pause
 * and rewind buttons, the two time labels, the seek bar and the volume bar. It binds the time
 * labels to the player's formatted times and the titles to the cast state. A display link calls
 * updateTimes to move the seek bar to the receiver's normalized position, at a rate
 * viewDidLayoutSubviews derives from the bar's width, the duration and the screen scale. While a
 * touch or a seek holds seekLockCount_ above zero, the display link is paused so it cannot move
 * the thumb under the user's finger.
 */
#include "Classes/ViewControllers/Chromecast/WEVChromecastVideoViewController.hpp"

#include <algorithm>
#include <cmath>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastConnectedDeviceViewCell.hpp"
#include "Classes/Views/UIColor+Appearance.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr double kCastControlMargin = 8;
constexpr double kCastButtonSize = 44;
constexpr double kCastTimeLabelWidth = 70;
constexpr double kCastVolumeBarWidth = 200;
constexpr double kCastSeekbarBottom = 20;
constexpr double kCastTitleFadeSeconds = 0.2;
}  // namespace

WEVChromecastVideoViewController::~WEVChromecastVideoViewController() {
    // The display link exists only after viewDidLoad, so a screen that was never loaded has
    // nothing to stop here.
    if (displayLink_) displayLink_->invalidate();
}

std::shared_ptr<ChromecastManager> WEVChromecastVideoViewController::chromecast() const {
    // Without a context there is no manager; every caller treats the null result as "not casting"
    // and does nothing, or shows zero.
    return context() ? context()->chromecast() : nullptr;
}

void WEVChromecastVideoViewController::addAction(ui::Control& control, unsigned events,
                                                 void (WEVChromecastVideoViewController::*action)()) {
    // The control action captures the screen weakly, so the control does not keep it alive; a late
    // event after the screen is gone is dropped.
    std::weak_ptr<WEVChromecastVideoViewController> weak = sharedAs<WEVChromecastVideoViewController>();
    ui::addControlAction(control, events, [weak, action](ui::Control&) {
        // Calling through the member pointer lets this one helper wire up any handler that takes
        // no arguments.
        if (auto self = weak.lock()) ((*self).*action)();
    });
}

void WEVChromecastVideoViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(ui::Color::black());
    auto manager = chromecast();
    // Without a manager a player is still made, so the bindings further down always have a player_
    // to observe.
    player_ = manager ? manager->createPlayer() : WEVChromecastPlayer::initWithConnection(nullptr);

    seekbar_ = ui::makeAutoLayoutView<ui::Slider>();
    seekbar_->setAccessibilityIdentifier("seek");
    root.addSubview(seekbar_);
    // Touch down takes one lock, and touch up inside, touch up outside or cancel releases it.
    // Every touch therefore ends with the count back where it started, even when the finger leaves
    // the bar.
    addAction(*seekbar_, ui::ControlEvent::kTouchDown, &WEVChromecastVideoViewController::lockSeekbar);
    addAction(*seekbar_, ui::ControlEvent::kTouchUpInside | ui::ControlEvent::kTouchUpOutside | ui::ControlEvent::kTouchCancel,
              &WEVChromecastVideoViewController::unlockSeekbar);
    // A value change seeks; didSeek takes and releases its own lock, separate from the one held by
    // the touch.
    addAction(*seekbar_, ui::ControlEvent::kValueChanged, &WEVChromecastVideoViewController::didSeek);

    volumeBar_ = ui::makeAutoLayoutView<ui::Slider>();
    volumeBar_->setAccessibilityIdentifier("volume");
    root.addSubview(volumeBar_);
    addAction(*volumeBar_, ui::ControlEvent::kValueChanged, &WEVChromecastVideoViewController::didChangeVolume);

    // The loop goes through pointers to the two members so that it assigns the fields themselves
    // and not copies of them.
    for (auto* label : {&currentTimeLabel_, &remainingTimeLabel_}) {
        *label = ui::makeAutoLayoutView<NQVLabel>();
        (*label)->setLabelType(1);
        (*label)->setTextColor(Appearance::playerTintColor());
        (*label)->setTextAlignment(ui::TextAlignment::Center);
        root.addSubview(*label);
    }

    rewindButton_ = ui::makeAutoLayoutView<ui::Button>();
    rewindButton_->layer().setCornerRadius(22);
    rewindButton_->setBackgroundColor(ui::Color::white(1, 0.3));
    rewindButton_->titleLabel().setTextColor(ui::Color::whiteColor());
    rewindButton_->titleLabel().setFont(ui::Font::systemFont(20));
    rewindButton_->setTitle("-10");
    rewindButton_->setTitleColor(ui::Color::whiteColor());
    addAction(*rewindButton_, ui::ControlEvent::kTouchUpInside, &WEVChromecastVideoViewController::rewindPressed);
    root.addSubview(rewindButton_);

    pauseButton_ = ui::makeAutoLayoutView<ui::Button>();
    pauseButton_->setAccessibilityIdentifier("play/pause");
    pauseButton_->setBackgroundColor(ui::Color::white(1, 0));
    addAction(*pauseButton_, ui::ControlEvent::kTouchUpInside, &WEVChromecastVideoViewController::pausePressed);
    updatePlayPauseButtonState(false);
    root.addSubview(pauseButton_);

    assetSecondaryTitle_ = ui::makeAutoLayoutView<NQVLabel>();
    assetSecondaryTitle_->setLabelType(4);
    assetSecondaryTitle_->setTextColor(Appearance::playerTintColor());
    root.addSubview(assetSecondaryTitle_);
    assetPrimaryTitle_ = ui::makeAutoLayoutView<NQVLabel>();
    assetPrimaryTitle_->setLabelType(7);
    assetPrimaryTitle_->setTextColor(Appearance::playerTintColor());
    root.addSubview(assetPrimaryTitle_);

    // The secondary title sits top-left, and the primary title follows to its right on the same
    // horizontal axis.
    ui::pinEdgeToSuperviewEdge(*assetSecondaryTitle_, ui::Edge::Top, kCastControlMargin);
    ui::pinEdgeToSuperviewEdge(*assetSecondaryTitle_, ui::Edge::Left, kCastControlMargin);
    ui::alignAxis(*assetPrimaryTitle_, ui::Axis::Horizontal, *assetSecondaryTitle_);
    ui::pinEdge(*assetPrimaryTitle_, ui::Edge::Left, ui::Edge::Right, *assetSecondaryTitle_, kCastControlMargin);

    // Bottom row, left to right: pause, rewind, elapsed time, the seek bar taking the remaining
    // width, and the remaining time at the right margin.
    ui::setDimensionsToSize(*pauseButton_, ui::Size{kCastButtonSize, kCastButtonSize});
    ui::pinEdgeToSuperviewEdge(*pauseButton_, ui::Edge::Left, kCastControlMargin);
    ui::setDimensionsToSize(*rewindButton_, ui::Size{kCastButtonSize, kCastButtonSize});
    ui::pinEdge(*rewindButton_, ui::Edge::Left, ui::Edge::Right, *pauseButton_, kCastControlMargin);
    ui::setDimension(*currentTimeLabel_, ui::Dimension::Width, kCastTimeLabelWidth);
    ui::pinEdge(*currentTimeLabel_, ui::Edge::Left, ui::Edge::Right, *rewindButton_, kCastControlMargin);
    ui::pinEdge(*seekbar_, ui::Edge::Left, ui::Edge::Right, *currentTimeLabel_, kCastControlMargin);
    // The negative margin keeps the gap at 8 points, because this pin measures from the seek bar's
    // right edge to the label's left edge.
    ui::pinEdge(*seekbar_, ui::Edge::Right, ui::Edge::Left, *remainingTimeLabel_, -kCastControlMargin);
    ui::pinEdgeToSuperviewEdge(*seekbar_, ui::Edge::Bottom, kCastSeekbarBottom);
    ui::setDimension(*remainingTimeLabel_, ui::Dimension::Width, kCastTimeLabelWidth);
    ui::pinEdgeToSuperviewEdge(*remainingTimeLabel_, ui::Edge::Right, kCastControlMargin);
    ui::pinEdgeToSuperviewEdge(*volumeBar_, ui::Edge::Top, kCastControlMargin);
    ui::pinEdgeToSuperviewEdge(*volumeBar_, ui::Edge::Right, kCastControlMargin);
    ui::setDimension(*volumeBar_, ui::Dimension::Width, kCastVolumeBarWidth);
    // A long title gives way before the volume bar rather than running under it.
    ui::pinEdge(*assetPrimaryTitle_, ui::Edge::Right, ui::Edge::Left, *volumeBar_, -kCastControlMargin, ui::LayoutRelation::LessOrEqual);
    // Only the seek bar is pinned to the bottom, so every other view in the row is centred
    // vertically on it.
    for (ui::View* view : std::initializer_list<ui::View*>{pauseButton_.get(), rewindButton_.get(), currentTimeLabel_.get(),
                                                          remainingTimeLabel_.get()}) {
        ui::alignAxis(*view, ui::Axis::Horizontal, *seekbar_);
    }

    std::weak_ptr<WEVChromecastVideoViewController> weak = sharedAs<WEVChromecastVideoViewController>();
    displayLink_ = ui::DisplayLink::make([weak](ui::DisplayLink&) {
        if (auto self = weak.lock()) self->updateTimes();
    });
    displayLink_->addToRunLoop();
    // lockSeekbar cannot pause a display link that does not exist yet, so a lock taken before this
    // point is honoured here instead.
    if (seekLockCount_ != 0) displayLink_->setPaused(true);

    const auto state = manager ? manager->state().value() : ChromecastStateDataModel{};
    // Without a manager the state is default-constructed, so both titles fade in as empty strings.
    transitionInAssetPrimaryTitle(state.title.value_or(""), state.subtitle.value_or(""));
    // The cast state learns the item before its titles, and the details page makes this screen as
    // soon as the item matches: titles that arrive later fade in too, or the remote keeps none.
    if (manager) {
        bindings_ += manager->state().observe([weak](const ChromecastStateDataModel& next) {
            auto self = weak.lock();
            if (!self) return;
            const auto primary = next.title.value_or(""), secondary = next.subtitle.value_or("");
            // States with no titles and states whose titles match the labels are skipped, so other
            // state changes do not restart the fade.
            if (primary.empty() && secondary.empty()) return;
            if (primary == self->assetPrimaryTitle_->text() && secondary == self->assetSecondaryTitle_->text()) return;
            self->transitionInAssetPrimaryTitle(primary, secondary);
        });
    }

    bindings_ += player_->formattedPlaybackPosition().observe([weak](const std::string& text) {
        if (auto self = weak.lock()) self->currentTimeLabel_->setText(text);
    });
    bindings_ += player_->formattedRemainingTime().observe([weak](const std::string& text) {
        if (auto self = weak.lock()) self->remainingTimeLabel_->setText(text);
    });
    // The constraints above are added in viewDidLoad, so a constraint pass is requested to apply
    // them.
    root.setNeedsUpdateConstraints();
}

void WEVChromecastVideoViewController::transitionInAssetPrimaryTitle(const std::string& primary, const std::string& secondary) {
    // Alpha is set to zero before the text changes, so the new titles never show at full opacity
    // before the 0.2 second fade to 1 begins.
    assetPrimaryTitle_->setAlpha(0);
    assetSecondaryTitle_->setAlpha(0);
    assetPrimaryTitle_->setText(primary);
    assetSecondaryTitle_->setText(secondary);
    // The animation captures the labels weakly, so a fade still running when the screen goes does
    // not keep them alive.
    std::weak_ptr<NQVLabel> weakPrimary = assetPrimaryTitle_, weakSecondary = assetSecondaryTitle_;
    ui::animate(kCastTitleFadeSeconds, [weakPrimary, weakSecondary] {
        if (auto label = weakPrimary.lock()) label->setAlpha(1);
        if (auto label = weakSecondary.lock()) label->setAlpha(1);
    });
}

void WEVChromecastVideoViewController::pausePressed() {
    if (player_->playing()) {
        player_->pause();
        // The icon changes at once from the local decision rather than waiting for a report from
        // the receiver; after a pause it shows the play image.
        updatePlayPauseButtonState(false);
    } else {
        player_->resume();
        updatePlayPauseButtonState(true);
    }
}

void WEVChromecastVideoViewController::rewindPressed() {
    // Back ten seconds, not before the start; the seek bar follows the receiver's answer.
    auto manager = chromecast();
    if (!manager) return;
    // For example, at 7 seconds the result is max(0, -3) = 0, and at 95 seconds it is 85. The
    // returned seek is not kept.
    manager->seekToPosition(std::max(0.0, player_->position() - kChromecastRewindSeconds));
}

void WEVChromecastVideoViewController::updatePlayPauseButtonState(bool playing) {
    // The image shows the action the button will take next: while playing it shows pause.
    pauseButton_->setBackgroundImage(ui::Image::named(playing ? kImageName_CastPauseButton : kImageName_CastPlayButton));
}

void WEVChromecastVideoViewController::didChangeVolume() {
    // The slider's value is passed straight to the manager as the device volume, narrowed to
    // float.
    if (auto manager = chromecast()) manager->setVolume(static_cast<float>(volumeBar_->value()));
}

void WEVChromecastVideoViewController::didSeek() {
    auto manager = chromecast();
    if (!manager) return;
    // The lock keeps the display link from snapping the thumb back to the old position while the
    // seek is pending. The target is the fraction times the duration: at 0.25 of a 3600 second
    // programme it is 900 seconds.
    lockSeekbar();
    auto seek = manager->seekToPosition(seekbar_->value() * manager->duration());
    // No pending seek came back, so nothing will ever call the unlock; it is released here so the
    // display link resumes.
    if (!seek) {
        unlockSeekbar();
        return;
    }
    std::weak_ptr<WEVChromecastVideoViewController> weak = sharedAs<WEVChromecastVideoViewController>();
    // Both success and failure release the lock on the main queue, which pairs every lock taken in
    // didSeek with one unlock.
    seek->done([weak](const None&) {
        if (auto self = weak.lock()) self->unlockSeekbar();
    },
               [weak](const platform::ErrorPtr&) {
                   if (auto self = weak.lock()) self->unlockSeekbar();
               },
               platform::DispatchQueue::main());
}

void WEVChromecastVideoViewController::lockSeekbar() {
    // The post-increment means only the step from 0 to 1 pauses the display link; nested locks
    // only count.
    if (seekLockCount_++ == 0 && displayLink_) displayLink_->setPaused(true);
}

void WEVChromecastVideoViewController::unlockSeekbar() {
    // An extra unlock is logged and ignored, because decrementing the unsigned count at zero would
    // wrap it to its maximum and leave the display link paused for good.
    if (seekLockCount_ == 0) {
        platform::logMessage(platform::LogLevel::Warning, "Unlocked seekbar one too many times");
        return;
    }
    // Only the step from 1 to 0 resumes the display link, so it restarts once the last of any
    // overlapping locks is gone.
    if (--seekLockCount_ == 0 && displayLink_) displayLink_->setPaused(false);
}

void WEVChromecastVideoViewController::updateTimes() {
    // The display link is paused while the count is nonzero, so reaching here while locked is
    // unexpected; it is logged and the thumb is left alone.
    if (seekLockCount_ != 0) {
        platform::logMessage(platform::LogLevel::Warning, "Updating seekbar value even though it's locked");
        return;
    }
    auto manager = chromecast();
    // With no manager the thumb goes to the start of the bar.
    seekbar_->setValue(manager ? manager->normalizedPosition() : 0);
}

// Width over duration gives points per second; times scale gives pixels per second; times 2 gives
// half pixels per second. Frames per update is then 60 divided by that, rounded up. For example,
// width 300, duration 60 and scale 2 give d = 20, so the interval is ceil(3) = 3 frames.
int WEVChromecastVideoViewController::frameIntervalFor(double width, double duration, double scale) {
    constexpr int kFramesPerSecond = 60;
    // A zero duration would divide by zero, so it updates once a second.
    if (duration == 0) return kFramesPerSecond;
    const double d = width / duration * scale * 2;
    const double interval = std::ceil(kFramesPerSecond / d);
    // The negated test also catches NaN and infinity, which a zero width produces. A long
    // programme lands here too: width 300, duration 3600 and scale 2 give 180, capped to 60.
    if (!(interval <= kFramesPerSecond)) return kFramesPerSecond;
    // A negative width or duration gives zero or less, so it falls back to every frame.
    if (interval <= 0) return 1;
    return static_cast<int>(interval);
}

void WEVChromecastVideoViewController::viewDidLayoutSubviews() {
    WEVViewController::viewDidLayoutSubviews();
    if (!displayLink_) return;
    auto manager = chromecast();
    // The rate is recomputed on each layout, because the seek bar's width changes with the layout
    // and the duration is read fresh each time.
    displayLink_->setFrameInterval(
        frameIntervalFor(seekbar_->bounds().width(), manager ? manager->duration() : 0, ui::Screen::main().scale()));
}

}  // namespace nqv
