/*
 * Hosts the settings screens in a split view: a settings menu on the left in its own navigation
 * controller, and on the right a navigation controller whose stack is replaced with each chosen
 * screen. Choices from the menu, the passcode model and the parental-controls screen all come back
 * through itemSelected, which sends external web items to the root delegate, presents a passcode
 * pad for passcode entries, and otherwise asks the root for the screen to show, with selectedItem_
 * dropping repeats. Playback, loading indicators and navigation requests are passed to the root
 * delegate unchanged; without one they do nothing or return null.
 */
#include "Classes/ViewControllers/TabletSettingsViewController.hpp"

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/ViewControllers/PasscodeViewController.hpp"
#include "Classes/ViewControllers/PasscodeViewModel.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"

namespace nqv {

namespace ui = platform::ui;

// Hands out this controller through its selection interface as a weak pointer, so children can
// call back without keeping it alive.
std::weak_ptr<ItemSelectionDelegate> TabletSettingsViewController::weakSelection() {
    return std::static_pointer_cast<ItemSelectionDelegate>(sharedAs<TabletSettingsViewController>());
}

void TabletSettingsViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    // Hidden while the settings show; backPressed shows it again on the way out.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);

    splitController_ = std::make_shared<ui::SplitViewController>();
    settingsMenuController_ = std::make_shared<SettingsFormViewController>();
    if (auto entry = menuItem(); entry && entry->defaultItem()) settingsMenuController_->setSelectedItem(entry->defaultItem());
    settingsMenuController_->setDelegate(weakSelection());
    settingsMenuController_->setContext(context());
    settingsMenuController_->setItem(item());

    std::weak_ptr<TabletSettingsViewController> weak = sharedAs<TabletSettingsViewController>();
    // The Done button holds this controller weakly, so the menu screen's button does not keep it
    // alive.
    settingsMenuController_->navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->backPressed();
        }));
    leftNavController_ = std::make_shared<ui::NavigationController>(settingsMenuController_);
    // The right side starts on an empty placeholder screen; itemSelected pops back to it before
    // pushing each chosen screen.
    rightNavController_ = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());

    // Child containment order: add the child, add its view filling and resizing with this view,
    // then tell it the move is complete.
    addChildViewController(splitController_);
    auto splitView = splitController_->view();
    splitView->setFrame(view()->bounds());
    splitView->setAutoresizingMask(ui::AutoresizingMask::kFlexibleWidth | ui::AutoresizingMask::kFlexibleHeight);
    view()->addSubview(splitView);
    splitController_->didMoveToParentViewController(this);
    splitController_->setViewControllers({leftNavController_, rightNavController_});
}

void TabletSettingsViewController::backPressed() {
    auto* navigation = navigationController();
    if (!navigation) return;
    // Pops this screen, then brings back the bar hidden in viewDidLoad.
    navigation->popViewController(ui::Animated::Yes);
    navigation->setNavigationBarHidden(false);
}

void TabletSettingsViewController::itemSelected(const ItemPtr& item, const ItemPtr& fromItem) {
    if (!item) return;
    const std::string viewType = item->viewType().value_or("");
    // External web items go to the root before the repeat check and never become selectedItem_, so
    // choosing one again always reopens it and the right side keeps its screen.
    if (viewType == kViewTypeWebExternal) {
        if (auto root = delegate()) root->itemSelected(item, fromItem);
        return;
    }
    // Items are compared by pointer, so only the same object counts as a repeat; a repeat, or a
    // choice while this view is off screen, is dropped and leaves selectedItem_ unchanged.
    if (item == selectedItem_ || !isViewLoaded() || !view()->window()) return;

    const bool showsParentalControls =
        selectedItem_ && selectedItem_->viewType() == std::optional<std::string>(kViewTypeParentalControls);
    // A passcode entry shows the pad only when parental controls are not already showing;
    // otherwise it goes to the root like other items. Change-passcode always shows the pad.
    if ((viewType == kViewTypePasscode && !showsParentalControls) || viewType == kViewTypeChangePasscode) {
        // selectedItem_ still becomes this passcode item below, so choosing it again is dropped
        // until the pad's cancel clears it.
        presentPasscode(viewType == kViewTypeChangePasscode);
    } else if (auto root = delegate()) {
        // A null screen, or one that is not a WEVViewController, is not shown, yet the item still
        // becomes selectedItem_.
        if (auto screen = std::dynamic_pointer_cast<WEVViewController>(root->viewControllerForItem(item, fromItem))) {
            // Its "Change PIN" comes back here; every other screen keeps the root as its delegate.
            if (screen->className() == "ParentalControlsViewController") screen->setDelegate(weakSelection());
            // Back to the placeholder, then the new screen, both unanimated, so the right stack
            // holds the placeholder plus one screen, and the back button is hidden.
            rightNavController_->popToRootViewController(ui::Animated::No);
            rightNavController_->pushViewController(screen, ui::Animated::No);
            screen->navigationItem().setHidesBackButton(true);
        }
    }
    selectedItem_ = item;
}

void TabletSettingsViewController::presentPasscode(bool isUpdate) {
    auto passcode = std::make_shared<PasscodeViewController>();
    // The model reports back through this controller's selection interface.
    auto model = PasscodeViewModel::make(context(), weakSelection());
    model->setIsUpdate(isUpdate);
    passcode->setViewModel(model);
    passcode->setContext(context());
    std::weak_ptr<TabletSettingsViewController> weak = sharedAs<TabletSettingsViewController>();
    // After a correct passcode a fresh parental-controls item is selected; as a new object it
    // passes the repeat check, and since selectedItem_ is then the passcode item, it goes to the
    // root for its screen.
    model->passcodeEntryPromise().done(
        [weak](const None&) {
            auto self = weak.lock();
            if (!self) return;
            auto parentalControls = std::make_shared<ItemIdentifier>();
            parentalControls->setViewType(std::string(kViewTypeParentalControls));
            self->itemSelected(parentalControls, nullptr);
        },
        [weak](const platform::ErrorPtr&) {
            // The viewer cancelled the pad: choosing the same entry opens it again.
            if (auto self = weak.lock()) self->selectedItem_.reset();
        },
        platform::DispatchQueue::main());
    // Keeps this controller's own reference to the model, replacing any from an earlier pad.
    passcodeViewModel_ = model;
    auto navigation = std::make_shared<ui::NavigationController>(passcode);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presentViewController(navigation, ui::Animated::Yes);
}

void TabletSettingsViewController::playVideo(const ItemPtr& item, bool preview,
                                             const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (auto root = delegate()) root->playVideo(item, preview, metricsDetails);
}

void TabletSettingsViewController::playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                                                     const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (auto root = delegate()) root->playVideoForAsset(asset, preview, metricsDetails);
}

void TabletSettingsViewController::presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) {
    if (auto root = delegate()) root->presentLoadingIndicatorWhileProcessingPromise(promise);
}

// Returns null when there is no root delegate, so callers get no pushed screen.
ScreenPtr TabletSettingsViewController::pushViewController(const ScreenPtr& screen) {
    auto root = delegate();
    return root ? root->pushViewController(screen) : nullptr;
}

void TabletSettingsViewController::popToViewController(const ScreenPtr& screen, bool animated) {
    if (auto root = delegate()) root->popToViewController(screen, animated);
}

ScreenPtr TabletSettingsViewController::viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) {
    auto root = delegate();
    return root ? root->viewControllerForItem(item, fromItem) : nullptr;
}

}  // namespace nqv
