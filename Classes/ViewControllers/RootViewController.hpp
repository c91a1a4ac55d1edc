#pragma once
// The window's root: a navigation controller whose stack starts with the screen of the current
// section (chosen by the section manager it owns), and the item-selection delegate of the context
// and of every screen its router makes. Over the stack it puts the menu button (the menu layer),
// the search button (the search, presented) and the cast button (the cast device picker). It routes
// chosen items to screens, hands play requests to the cast device or the video screen, and shows
// the loading overlay. As the navigation delegate of its own stack, of the search and of the menu
// layer it gives every base screen its right-hand buttons and, on its own stack and in the search,
// its title.
//
// The class is spread over four files: this one (set-up, bars, cast button, search, titles), the
// router (+Router), play and cast (+Play), the menu layer and the overlay (+MenuLayer).
//
// Main thread only. Owns the section manager, the open menu layer, the overlay and the cast
// button; holds the search and the tablet settings screen weakly. Observations end with the root.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/WEVSectionManager.hpp"
#include "Classes/ViewControllers/WEVVideoViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/Popover.hpp"

namespace nqv {

class ApplicationContext;

class PasscodeViewModel;
class WEVViewController;

inline constexpr const char* kImageName_MenuButton = "menu";
inline constexpr const char* kImageName_SearchButton = "search";
inline constexpr const char* kImageName_NQVQXLogo = "NQVQXlogo";
inline constexpr const char* kImageName_ChromecastMenuButton = "ic_menu_cast_off";
inline constexpr const char* kImageName_ChromecastMenuButtonConnecting1 = "ic_menu_cast_on_0";
inline constexpr const char* kImageName_ChromecastMenuButtonConnecting2 = "ic_menu_cast_on_1";
inline constexpr const char* kImageName_ChromecastMenuButtonConnecting3 = "ic_menu_cast_on_2";
inline constexpr const char* kImageName_ChromecastMenuButtonConnected = "ic_menu_cast_on";

// The view types the router and item selection tell apart.
inline constexpr const char* kViewTypeWelcome = "welcome";
inline constexpr const char* kViewTypeSubMenu = "subMenu";
inline constexpr const char* kViewTypeCategory = "category";
inline constexpr const char* kViewTypeSegmented = "segmented";
inline constexpr const char* kViewTypeCollection = "collection";
inline constexpr const char* kViewTypePulldownMenu = "pullDownMenu";
inline constexpr const char* kViewTypeAZListGrid = "AZListGrid";
inline constexpr const char* kViewTypeSlideshow = "slideshow";
inline constexpr const char* kViewTypeWatchlist = "watchlist";
inline constexpr const char* kViewTypeLastPlayed = "lastPlayed";
inline constexpr const char* kViewTypePackage = "package";
inline constexpr const char* kViewTypeCollections = "collections";
inline constexpr const char* kViewTypePasscode = "passcode";
inline constexpr const char* kViewTypeChangePasscode = "changePasscode";
inline constexpr const char* kViewTypeParentalControls = "parentalControls";
inline constexpr const char* kViewTypeVideoSettings = "videoPlaybackSettings";
inline constexpr const char* kViewTypeSettings = "settings";
inline constexpr const char* kViewTypeEnvironment = "environment";
inline constexpr const char* kViewTypeWeb = "web";
inline constexpr const char* kViewTypeWebExternal = "webExternal";
inline constexpr const char* kViewTypeVersion = "version";
inline constexpr const char* kViewTypeProfile = "profile";
inline constexpr const char* kViewTypeProfileSignedOut = "profileSignedOut";
inline constexpr const char* kViewTypeHelp = "help";

// The tablet settings menu, which the router opens for PIN items on tablets.
inline constexpr const char* kTabletSettingsMenuURL = "mock:Settings-iPad.json";

class RootViewController : public platform::ui::NavigationController,
                           public platform::ui::NavigationControllerDelegate,
                           public platform::ui::PopoverDelegate,
                           public ItemSelectionDelegate,
                           public WEVVideoViewControllerDelegate {
public:
    static constexpr double kLayerFadeDuration = 0.2;
    static constexpr double kCastAnimationSecondsPerImage = 0.2;

    // Makes the root and makes it the context's delegate (held weakly there).
    static std::shared_ptr<RootViewController> initWithApplicationContext(std::shared_ptr<ApplicationContext> context);
    ~RootViewController() override;

    std::string className() const override { return "RootViewController"; }
    // The navigation controller's own push and pop stay reachable beside the delegate's.
    using platform::ui::NavigationController::popToViewController;
    using platform::ui::NavigationController::pushViewController;

    void viewDidLoad() override;
    platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
        return platform::ui::StatusBarStyle::LightContent;
    }
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    const WEVSectionManagerPtr& sectionManager() const { return sectionManager_; }

    // ---- bars, cast button, search, titles ----------------------------------------------------
    // [search] or [search, cast]: search outermost, the cast button while devices are around.
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> defaultNavigationBarRightButtons();
    // No buttons for the watchlist, else the default ones.
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> navigationBarItemsForSection(
        const std::shared_ptr<const WEVNavigationMenuItem>& section);
    const std::shared_ptr<platform::ui::BarButtonItem>& chromecastButton();
    std::shared_ptr<platform::ui::ImageView> imageViewForChromecastStatus(unsigned status);
    void chromecastPressed();
    const std::shared_ptr<platform::ui::Popover>& activePopover() const { return activePopover_; }
    bool popoverControllerShouldDismissPopover(platform::ui::Popover&) override { return true; }
    void popoverControllerDidDismissPopover(platform::ui::Popover& popover) override;
    void searchPressed();
    std::shared_ptr<platform::ui::NavigationController> searchVC() const { return searchVC_.lock(); }
    void willShowViewController(platform::ui::NavigationController& navigation, platform::ui::ViewController& screen,
                                bool animated) override;
    static std::string titleForItem(const ItemPtr& item, const ItemPtr& parentItem);

    // ---- router and item selection ------------------------------------------------------------
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) override;
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override;
    ScreenPtr pushViewController(const ScreenPtr& screen) override;
    void popToViewController(const ScreenPtr& screen, bool animated) override;
    platform::ui::NavigationController& topNavigationController();
    std::shared_ptr<WEVViewController> tabletSettingsViewController() const { return tabletSettingsViewController_.lock(); }
    // The model of the PIN pad presented last on a phone.
    const std::shared_ptr<PasscodeViewModel>& passcodeViewModel() const { return passcodeViewModel_; }

    // ---- play and cast ------------------------------------------------------------------------
    void playVideo(const ItemPtr& item, bool preview,
                   const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void dismissVideo() override;
    void connectToChromecastDevice(const std::shared_ptr<ChromecastDevice>& device);
    void disconnectFromChromecastDevice() {}
    void cancelChromecastSelection() {}

    // ---- menu layer and loading overlay -------------------------------------------------------
    void menuButtonPressed() { menuVisible(true); }
    void menuClosePressed() { menuVisible(false); }
    void menuVisible(bool visible);
    void menuBackPressed();
    const std::shared_ptr<platform::ui::NavigationController>& menuLayerNavController() const {
        return menuLayerNavController_;
    }
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) override;
    void showLoadingIndicator();
    void hideLoadingIndicator();
    const std::shared_ptr<platform::ui::View>& loadingIndicator() const { return loadingIndicator_; }

private:
    explicit RootViewController(std::shared_ptr<ApplicationContext> context);

    // The application's dark bar, on the root and on every navigation controller it makes.
    static void styleNavigationBar(platform::ui::NavigationController& navigation);
    // Set-up, run once when the view loads: the section manager and the three observations.
    void setupWEVMainController();
    void showSectionScreen(const ScreenPtr& screen);
    void updateBrowseNavigationController(platform::ui::NavigationController& navigation, WEVViewController& screen);
    void updateSearchNavigationController(platform::ui::NavigationController& navigation, WEVViewController& screen);
    std::shared_ptr<platform::ui::BarButtonItem> imageButton(const char* imageName, void (RootViewController::*action)());
    void sectionMenuEntryChosen(const std::shared_ptr<WEVNavigationMenuItem>& entry);
    void playLocally(bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails,
                     std::function<void(WEVVideoViewController&)> fill);
    void presentVideoScreen(const std::shared_ptr<WEVVideoViewController>& screen);
    std::weak_ptr<RootViewController> weakSelf() { return std::static_pointer_cast<RootViewController>(shared_from_this()); }

    std::shared_ptr<ApplicationContext> context_;
    WEVSectionManagerPtr sectionManager_;
    std::shared_ptr<platform::ui::NavigationController> menuLayerNavController_;
    std::weak_ptr<platform::ui::NavigationController> searchVC_;
    std::shared_ptr<platform::ui::View> loadingIndicator_;
    std::weak_ptr<WEVViewController> tabletSettingsViewController_;
    std::shared_ptr<platform::ui::BarButtonItem> chromecastButton_;
    std::shared_ptr<platform::ui::Popover> activePopover_;
    std::shared_ptr<PasscodeViewModel> passcodeViewModel_;
    platform::Subscription devicesAvailableObservation_;
    platform::Subscription connectionStatusObservation_;
    platform::Subscription sectionScreenObservation_;
};

using RootViewControllerPtr = std::shared_ptr<RootViewController>;

}  // namespace nqv
