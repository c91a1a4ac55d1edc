#pragma once
// The tablet settings screen: a split view with the settings list on the left (under a "Done"
// button that closes the screen) and the chosen entry's screen on the right. It routes the list's
// choices itself: "webExternal" goes up to its own delegate (the root); "passcode" (unless
// parental controls are already shown) and "changePasscode" open the PIN pad as a form sheet and,
// once the PIN is accepted, parental controls; anything else shows the router's screen for it in
// the right column, replacing what was there. Choosing what is already shown, or choosing while
// the screen is off the window, does nothing.
//
// Main thread only. The screen owns the split view, both columns and the PIN pad's model while the
// pad is open; the list and the screens it shows hold it (their delegate) weakly.

#include <memory>

#include "Classes/ViewControllers/SettingsFormViewController.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/SplitViewController.hpp"

namespace nqv {

class PasscodeViewModel;

class TabletSettingsViewController : public WEVMenuItemViewController, public ItemSelectionDelegate {
public:
    std::string className() const override { return "TabletSettingsViewController"; }

    void viewDidLoad() override;
    // Pops this screen and shows the navigation bar again.
    void backPressed();

    const std::shared_ptr<platform::ui::SplitViewController>& splitController() const { return splitController_; }
    const std::shared_ptr<SettingsFormViewController>& settingsMenuController() const { return settingsMenuController_; }
    const std::shared_ptr<platform::ui::NavigationController>& leftNavController() const { return leftNavController_; }
    const std::shared_ptr<platform::ui::NavigationController>& rightNavController() const { return rightNavController_; }
    const ItemPtr& selectedItem() const { return selectedItem_; }
    // The PIN pad's model while the pad is open (and after, until the next pad).
    const std::shared_ptr<PasscodeViewModel>& passcodeViewModel() const { return passcodeViewModel_; }

    // ItemSelectionDelegate: the list's choices; the rest goes to the root.
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override;
    void playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) override;
    ScreenPtr pushViewController(const ScreenPtr& screen) override;
    void popToViewController(const ScreenPtr& screen, bool animated) override;
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) override;

private:
    void presentPasscode(bool isUpdate);
    std::weak_ptr<ItemSelectionDelegate> weakSelection();

    std::shared_ptr<platform::ui::SplitViewController> splitController_;
    std::shared_ptr<SettingsFormViewController> settingsMenuController_;
    std::shared_ptr<platform::ui::NavigationController> leftNavController_;
    std::shared_ptr<platform::ui::NavigationController> rightNavController_;
    ItemPtr selectedItem_;
    std::shared_ptr<PasscodeViewModel> passcodeViewModel_;
};

}  // namespace nqv
