/*
 * Builds the small hero remote: two stacked titles at the top-left and a play/pause button at the
 * bottom-left. showState sets all three from a cast state and runs for every value the cast-state
 * observation delivers. Without a cast manager it shows an empty state once and never updates.
 * Pressing the button sends pause or resume according to the state last reported, and leaves the
 * icon to change with the next state.
 */
#include "Classes/ViewControllers/DetailsCastRemoteViewController.hpp"

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Views/UIColor+Appearance.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Image.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

constexpr double kDetailsCastRemoteMargin = 8;
constexpr double kDetailsCastRemoteButtonSide = 44;

}  // namespace

void DetailsCastRemoteViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());

    secondaryTitle_ = ui::makeAutoLayoutView<NQVLabel>();
    secondaryTitle_->setLabelType(4);
    secondaryTitle_->setTextColor(Appearance::playerTintColor());
    primaryTitle_ = ui::makeAutoLayoutView<NQVLabel>();
    primaryTitle_->setLabelType(7);
    primaryTitle_->setTextColor(Appearance::playerTintColor());
    pauseButton_ = ui::makeAutoLayoutView<ui::Button>();
    pauseButton_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<DetailsCastRemoteViewController> weak = sharedAs<DetailsCastRemoteViewController>();
    // The weak capture keeps the button's action from holding the screen alive.
    ui::addControlAction(*pauseButton_, ui::ControlEvent::kTouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->pausePressed();
    });
    view()->addSubview(secondaryTitle_);
    view()->addSubview(primaryTitle_);
    view()->addSubview(pauseButton_);

    ui::pinEdgeToSuperviewEdge(*secondaryTitle_, ui::Edge::Top, kDetailsCastRemoteMargin);
    ui::pinEdgeToSuperviewEdge(*secondaryTitle_, ui::Edge::Left, kDetailsCastRemoteMargin);
    // The right edge is an inequality, not a fixed pin, so the title keeps its natural width
    // instead of being stretched to the margin.
    ui::pinEdgeToSuperviewEdge(*secondaryTitle_, ui::Edge::Right, kDetailsCastRemoteMargin, ui::LayoutRelation::GreaterOrEqual);
    ui::pinEdge(*primaryTitle_, ui::Edge::Top, ui::Edge::Bottom, *secondaryTitle_, 4);
    ui::pinEdgeToSuperviewEdge(*primaryTitle_, ui::Edge::Left, kDetailsCastRemoteMargin);
    ui::pinEdgeToSuperviewEdge(*primaryTitle_, ui::Edge::Right, kDetailsCastRemoteMargin, ui::LayoutRelation::GreaterOrEqual);
    ui::setDimension(*pauseButton_, ui::Dimension::Width, kDetailsCastRemoteButtonSide);
    ui::setDimension(*pauseButton_, ui::Dimension::Height, kDetailsCastRemoteButtonSide);
    ui::pinEdgeToSuperviewEdge(*pauseButton_, ui::Edge::Left, kDetailsCastRemoteMargin);
    ui::pinEdgeToSuperviewEdge(*pauseButton_, ui::Edge::Bottom, 20);

    auto chromecast = context() ? context()->chromecast() : nullptr;
    if (!chromecast) {
        // Shown once so the labels hold empty text; no observation is made, so the screen stays
        // static.
        showState(ChromecastStateDataModel{});
        return;
    }
    // The subscription is stored in stateObservation_ so it lasts as long as the screen; the weak
    // capture means it never keeps the screen alive.
    stateObservation_ = chromecast->state().observe([weak](const ChromecastStateDataModel& state) {
        if (auto self = weak.lock()) self->showState(state);
    });
}

void DetailsCastRemoteViewController::showState(const ChromecastStateDataModel& state) {
    primaryTitle_->setText(state.title.value_or(""));
    secondaryTitle_->setText(state.subtitle.value_or(""));
    // The image shows the next action: pause while playing, play otherwise.
    pauseButton_->setBackgroundImage(ui::Image::named(state.playing ? "pauseButton_phone" : "playButton_phone"), ui::ControlState::kNormal);
}

void DetailsCastRemoteViewController::pausePressed() {
    auto chromecast = context() ? context()->chromecast() : nullptr;
    // Without a manager the press does nothing.
    if (!chromecast) return;
    // The button follows the receiver's report, not the press.
    if (chromecast->state().value().playing) {
        chromecast->pause();
    } else {
        chromecast->resume();
    }
}

}  // namespace nqv
