/*
 * Builds a full-size overlay holding one container with three right-aligned columns of option
 * buttons, each under a heading: CC at the right edge, subtitles to its left, audio leftmost. Each
 * column's choices and current mark are read from the playback view model once, at build time. A
 * press restyles that column and hands the choice to the model. A tap elsewhere fades the menu
 * out. The factory must set weakSelf_ before commonInit, because every gesture, control and
 * animation callback captures that weak pointer rather than the menu itself.
 */
#include "Classes/ViewControllers/WEVAudioOptionsMenu.hpp"

#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/Video/FPSViewModel.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
// Style class names for a marked and an unmarked option; the marked option differs from the others
// only by this class.
constexpr const char* kAudioMenuSelectedStyle = "closedCaptioningOptionSelectedButton";
constexpr const char* kAudioMenuDefaultStyle = "closedCaptioningOptionDefaultButton";
}  // namespace

std::shared_ptr<WEVAudioOptionsMenu> WEVAudioOptionsMenu::initWithFPSViewModel(std::shared_ptr<FPSViewModel> viewModel) {
    platform::requireParameter(viewModel != nullptr, "viewModel");
    auto menu = std::shared_ptr<WEVAudioOptionsMenu>(new WEVAudioOptionsMenu());
    // Must come before commonInit, whose callbacks copy weakSelf_; an empty weak pointer there
    // would make every button and the dismiss tap do nothing.
    menu->weakSelf_ = menu;
    // Starts invisible so that animateIn has something to fade in.
    menu->setAlpha(0);
    menu->fpsViewModel_ = std::move(viewModel);
    menu->commonInit();
    return menu;
}

void WEVAudioOptionsMenu::commonInit() {
    menuItemView_ = ui::makeAutoLayoutView<ui::View>();
    addSubview(menuItemView_);
    ui::centerInSuperview(*menuItemView_);
    // The container is as small as its columns allow.
    ui::withPriority(ui::LayoutPriority::kFittingSizeLevel, [&] {
        ui::setDimension(*menuItemView_, ui::Dimension::Width, 0);
        ui::setDimension(*menuItemView_, ui::Dimension::Height, 0);
    });

    std::weak_ptr<WEVAudioOptionsMenu> weak = weakSelf_;
    // The recognizer sits on the whole menu, so a tap anywhere that no button handles dismisses
    // it.
    ui::addGestureRecognizer(*this, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->animateOut();
    }));

    closedCaptionHeader_ = createHeaderWithTitle(platform::localizedString("CC"));
    // The first heading is pinned to the container's right edge; each later heading is placed to
    // the left of the one before, which fixes the right-to-left column order.
    addHeaderToMenu(closedCaptionHeader_, *menuItemView_);
    closedCaptionOptionViews_ =
        addMenuOptions(fpsViewModel_->closedCaptioningOptions(), fpsViewModel_->currentClosedCaptioningSetting(),
                       &WEVAudioOptionsMenu::closedCaptionOptionPressed, *closedCaptionHeader_);

    subtitleHeader_ = createHeaderWithTitle(platform::localizedString("SUBTITLES"));
    addHeaderToMenu(subtitleHeader_, *closedCaptionHeader_);
    subtitleOptionViews_ = addMenuOptions(fpsViewModel_->avaliableSubtitleOptionsForCurrentAsset(),
                                          fpsViewModel_->currentSubtitleSetting(),
                                          &WEVAudioOptionsMenu::subtitleOptionPressed, *subtitleHeader_);

    audioHeader_ = createHeaderWithTitle(platform::localizedString("AUDIO"));
    addHeaderToMenu(audioHeader_, *subtitleHeader_);
    // Without a video asset, type stays empty and currentAudio stays an empty string, so no audio
    // option is marked as current.
    std::optional<std::string> type;
    std::string currentAudio;
    const auto& assetViewModel = fpsViewModel_->assetViewModel();
    auto video = assetViewModel ? assetViewModel->videoAsset() : nullptr;
    if (video) {
        type = video->type();
        // A version the application does not know is no choice of the list: nothing is marked.
        try {
            currentAudio = VideoAssetViewModel::displayNameForMediaVersion(video->mediaVersion());
        } catch (const platform::PreconditionFailure&) {
        }
    }
    audioOptionViews_ = addMenuOptions(fpsViewModel_->avaliableMediaVersionDisplayNamesForAssetType(type), currentAudio,
                                       &WEVAudioOptionsMenu::audioOptionPressed, *audioHeader_);
    // Each column's vertical chain and the headers' horizontal chain are in place at this point.
    menuItemView_->setNeedsUpdateConstraints();
}

std::shared_ptr<NQVLabel> WEVAudioOptionsMenu::createHeaderWithTitle(const std::string& title) {
    auto header = ui::makeAutoLayoutView<NQVLabel>();
    header->setStyleClass("closedCaptioningSectionLabel");
    header->setText(title);
    header->setTextAlignment(ui::TextAlignment::Left);
    return header;
}

// Pins the header to the container's top. When view is the container itself, the header's right
// edge meets the container's right edge. Otherwise its right edge sits headerToHeaderSpacing (35
// points) left of view's left edge. The greater-or-equal left pin keeps every heading inside the
// container, so the fitting-size container widens just enough for all columns.
void WEVAudioOptionsMenu::addHeaderToMenu(const std::shared_ptr<NQVLabel>& headerView, ui::View& view) {
    auto& header = *headerView;
    menuItemView_->addSubview(headerView);
    ui::pinEdge(header, ui::Edge::Top, ui::Edge::Top, *menuItemView_);
    if (&view == menuItemView_.get()) {
        ui::pinEdge(header, ui::Edge::Right, ui::Edge::Right, view);
    } else {
        ui::pinEdge(header, ui::Edge::Right, ui::Edge::Left, view, -headerToHeaderSpacing);
    }
    ui::pinEdge(header, ui::Edge::Left, ui::Edge::Left, *menuItemView_, 0, ui::LayoutRelation::GreaterOrEqual);
}

// Stacks one button per option below the header: the first 20 points under it, each later one 10
// points under its predecessor. The last button's bottom is pinned to the container's bottom. With
// an empty options list, the header's own bottom gets that pin. An option is marked when its title
// equals selected exactly.
WEVAudioOptionsMenu::Options WEVAudioOptionsMenu::addMenuOptions(const std::vector<std::string>& options,
                                                                 const std::string& selected, Handler handler,
                                                                 NQVLabel& header) {
    Options buttons;
    ui::View* previous = &header;
    std::weak_ptr<WEVAudioOptionsMenu> weak = weakSelf_;
    for (const auto& option : options) {
        auto button = ui::makeAutoLayoutView<ui::Button>();
        button->setTitle(option);
        button->setStyleClass(option == selected ? kAudioMenuSelectedStyle : kAudioMenuDefaultStyle);
        button->titleLabel().setTextAlignment(ui::TextAlignment::Left);
        // Fires on touch-down, not on release. The handler is a member-function pointer, called on
        // the menu only while it still exists and only when the sender really is a button.
        ui::addControlAction(*button, ui::ControlEvent::kTouchDown, [weak, handler](ui::Control& sender) {
            auto self = weak.lock();
            auto pressed = dynamic_cast<ui::Button*>(&sender);
            if (self && pressed) ((*self).*handler)(*pressed);
        });
        menuItemView_->addSubview(button);
        // Keeps each button at least 44 by 44 points so it stays a usable tap target.
        ui::setDimension(*button, ui::Dimension::Height, kMinimumButtonSize, ui::LayoutRelation::GreaterOrEqual);
        ui::setDimension(*button, ui::Dimension::Width, kMinimumButtonSize, ui::LayoutRelation::GreaterOrEqual);
        ui::pinEdge(*button, ui::Edge::Left, ui::Edge::Left, *menuItemView_, 0, ui::LayoutRelation::GreaterOrEqual);
        ui::pinEdge(*button, ui::Edge::Top, ui::Edge::Bottom, *previous,
                    previous == &header ? headerToItemsSpacing : itemToItemSpacing);
        previous = button.get();
        buttons.push_back(button);
    }
    ui::pinEdge(*previous, ui::Edge::Bottom, ui::Edge::Bottom, *menuItemView_);
    // Ties every button's left and right edges to its heading, so a column and its heading share
    // one width.
    alignOptions(buttons, header);
    return buttons;
}

void WEVAudioOptionsMenu::alignOptions(const Options& options, NQVLabel& header) {
    for (const auto& option : options) {
        ui::pinEdge(*option, ui::Edge::Left, ui::Edge::Left, header);
        ui::pinEdge(*option, ui::Edge::Right, ui::Edge::Right, header);
    }
}

// Re-marks the column by comparing each button's normal-state title with selected; a button
// without a title never matches. layoutIfNeeded applies the restyled buttons' sizes at once.
void WEVAudioOptionsMenu::updateOptionLabels(const Options& options, const std::string& selected) {
    for (const auto& option : options) {
        option->setStyleClass(option->titleForState(ui::ControlState::kNormal) == selected ? kAudioMenuSelectedStyle
                                                                                           : kAudioMenuDefaultStyle);
    }
    layoutIfNeeded();
}

void WEVAudioOptionsMenu::closedCaptionOptionPressed(ui::Button& sender) {
    // A button with no normal-state title sends an empty string to the model.
    const std::string title = sender.titleForState(ui::ControlState::kNormal).value_or("");
    updateOptionLabels(closedCaptionOptionViews_, title);
    fpsViewModel_->updateClosedCaptioningToOption(title);
}

void WEVAudioOptionsMenu::subtitleOptionPressed(ui::Button& sender) {
    const std::string title = sender.titleForState(ui::ControlState::kNormal).value_or("");
    updateOptionLabels(subtitleOptionViews_, title);
    fpsViewModel_->updateAssetToShowSubtitleWithName(title);
}

void WEVAudioOptionsMenu::audioOptionPressed(ui::Button& sender) {
    const std::string title = sender.titleForState(ui::ControlState::kNormal).value_or("");
    updateOptionLabels(audioOptionViews_, title);
    // The asset type is looked up again at press time, not reused from build time, so it follows
    // whichever video the model holds now.
    const auto& assetViewModel = fpsViewModel_->assetViewModel();
    auto video = assetViewModel ? assetViewModel->videoAsset() : nullptr;
    std::optional<std::string> type = video ? video->type() : std::nullopt;
    // The switch hands the new player to the screen through the model; its promise is not awaited.
    fpsViewModel_->switchToType(type, fpsViewModel_->mediaVersionForDisplayValue(title));
}

// Fades alpha to 1 over kFadeDuration (0.2 s); if the menu has already been released, the
// animation block does nothing.
void WEVAudioOptionsMenu::animateIn() {
    std::weak_ptr<WEVAudioOptionsMenu> weak = weakSelf_;
    ui::animate(kFadeDuration, [weak] {
        if (auto self = weak.lock()) self->setAlpha(1);
    });
}

void WEVAudioOptionsMenu::animateOut() {
    // A second tap during the fade closes nothing more.
    if (closing_) return;
    closing_ = true;
    // The menu stays alive on purpose until its fade has ended and it has left its superview.
    auto keep = weakSelf_.lock();
    // The fade block uses this without a guard. That holds only because keep owns the menu until
    // the completion has removed it from its superview.
    ui::animate(
        kFadeDuration, [this] { setAlpha(0); },
        [keep](bool) { keep->removeFromSuperview(); });
    // The done block runs at once, before the fade finishes, and at most once per menu because
    // closing_ is never cleared.
    if (doneBlock_) doneBlock_();
}

}  // namespace nqv
