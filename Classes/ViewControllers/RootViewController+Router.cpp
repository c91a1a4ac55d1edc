// The root's router: the screen for an item by its view type, data type and kind, in the phone or
// the tablet variant; item selection; pushing onto the navigation stack that is on top.

#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/ViewControllers/HelpViewController.hpp"
#include "Classes/ViewControllers/MenuCollectionViewController.hpp"
#include "Classes/ViewControllers/PagedContentViewController.hpp"
#include "Classes/ViewControllers/ParentalControlsViewController.hpp"
#include "Classes/ViewControllers/PasscodeViewController.hpp"
#include "Classes/ViewControllers/PasscodeViewModel.hpp"
#include "Classes/ViewControllers/Phone/PhoneAssetDetailsViewController.hpp"
#include "Classes/ViewControllers/Phone/PhoneWatchlistViewController.hpp"
#include "Classes/ViewControllers/Phone/SeriesViewController.hpp"
#include "Classes/ViewControllers/PhoneMenuViewController.hpp"
#include "Classes/ViewControllers/PhoneWelcomeViewController.hpp"
#include "Classes/ViewControllers/PlaceholderViewController.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletAssetDetailsViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletAssetGridViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletSeriesViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletWatchlistViewController.hpp"
#include "Classes/ViewControllers/TabletWelcomeViewController.hpp"
#include "Classes/ViewControllers/VideoPlaybackSettingsController.hpp"
#include "Classes/ViewControllers/WEVCategoryViewController.hpp"
#include "Classes/ViewControllers/WEVSlideShowViewController.hpp"
#include "Classes/ViewControllers/WEVAssetTableViewController.hpp"
#include "Classes/ViewControllers/WEVLastPlayedViewController.hpp"
#include "Classes/ViewControllers/WEVMenuItemTableViewController.hpp"
#include "Classes/ViewControllers/WEVPackageViewController.hpp"
#include "Classes/ViewControllers/WEVPackagesViewController.hpp"
#include "Classes/ViewControllers/WEVSegmentedCategoryViewController.hpp"
#include "Classes/ViewControllers/WEVWebViewController.hpp"
#include "Classes/ViewControllers/SettingsFormViewController.hpp"
#include "Classes/ViewControllers/TabletSettingsViewController.hpp"
#include "Classes/ViewControllers/Settings/EnvironmentRegionViewController.hpp"
#include "Classes/ViewControllers/Settings/ProfileSignedOutViewController.hpp"
#include "Classes/ViewControllers/Settings/ProfileViewController.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Application.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// What the routing table chose: the screen class and the settings it gets before the four
// properties.
struct Route {
    // The class name makeScreen compares against. A name it does not match becomes a
    // PlaceholderViewController carrying that name.
    std::string screenClass;
    // Read only for the tablet grid and the placeholder; both routes that choose the grid set it
    // to true.
    bool showTitle = false;
    // Handed only to the placeholder. makeScreen gives EnvironmentRegionViewController its form
    // itself and makes VideoPlaybackSettingsController without one.
    std::string viewModelClass;
};

Route route(std::string screenClass) { return Route{std::move(screenClass), false, {}}; }
// The device is asked on every call, so the variant follows PlatformUtilities::isPhone at routing
// time.
Route deviceRoute(const char* phone, const char* tablet) { return route(PlatformUtilities::isPhone() ? phone : tablet); }

// Makes a screen of the routing table. Screens that later work builds stand in as place holders
// named after their class; a built screen takes its place by an entry here.
std::shared_ptr<WEVViewController> makeScreen(const Route& chosen) {
    // Names are compared exactly, top to bottom, and the first match returns.
    if (chosen.screenClass == "PagedContentViewController") return std::make_shared<PagedContentViewController>();
    if (chosen.screenClass == "WEVWebViewController") return std::make_shared<WEVWebViewController>();
    if (chosen.screenClass == "HelpViewController") return std::make_shared<HelpViewController>();
    if (chosen.screenClass == "WEVAssetTableViewController") return std::make_shared<WEVAssetTableViewController>();
    if (chosen.screenClass == "PhoneAssetDetailsViewController") return std::make_shared<PhoneAssetDetailsViewController>();
    if (chosen.screenClass == "TabletAssetDetailsViewController") return std::make_shared<TabletAssetDetailsViewController>();
    if (chosen.screenClass == "PhoneWatchlistViewController") return std::make_shared<PhoneWatchlistViewController>();
    if (chosen.screenClass == "TabletWatchlistViewController") return std::make_shared<TabletWatchlistViewController>();
    if (chosen.screenClass == "SeriesViewController") return std::make_shared<SeriesViewController>();
    if (chosen.screenClass == "WEVSegmentedCategoryViewController") return std::make_shared<WEVSegmentedCategoryViewController>();
    if (chosen.screenClass == "TabletSeriesViewController") return std::make_shared<TabletSeriesViewController>();
    if (chosen.screenClass == "TabletAssetGridViewController") {
        auto grid = std::make_shared<TabletAssetGridViewController>();
        grid->setShowTitle(chosen.showTitle);
        return grid;
    }
    if (chosen.screenClass == "WEVMenuItemTableViewController") return std::make_shared<WEVMenuItemTableViewController>();
    if (chosen.screenClass == "MenuCollectionViewController") return std::make_shared<MenuCollectionViewController>();
    if (chosen.screenClass == "WEVLastPlayedViewController") return std::make_shared<WEVLastPlayedViewController>();
    if (chosen.screenClass == "PhoneWelcomeViewController") return std::make_shared<PhoneWelcomeViewController>();
    if (chosen.screenClass == "PhoneMenuViewController") return std::make_shared<PhoneMenuViewController>();
    if (chosen.screenClass == "TabletWelcomeViewController") return std::make_shared<TabletWelcomeViewController>();
    if (chosen.screenClass == "WEVPackagesViewController") return std::make_shared<WEVPackagesViewController>();
    if (chosen.screenClass == "WEVPackageViewController") return std::make_shared<WEVPackageViewController>();
    if (chosen.screenClass == "VideoPlaybackSettingsController") return std::make_shared<VideoPlaybackSettingsController>();
    if (chosen.screenClass == "SettingsFormViewController") return std::make_shared<SettingsFormViewController>();
    if (chosen.screenClass == "TabletSettingsViewController") return std::make_shared<TabletSettingsViewController>();
    if (chosen.screenClass == "ProfileViewController") return std::make_shared<ProfileViewController>();
    if (chosen.screenClass == "ProfileSignedOutViewController") return std::make_shared<ProfileSignedOutViewController>();
    // Gets a new EnvironmentRegionForm every time, whatever viewModelClass holds.
    if (chosen.screenClass == "EnvironmentRegionViewController") {
        auto environment = std::make_shared<EnvironmentRegionViewController>();
        environment->setViewModel(std::make_shared<EnvironmentRegionForm>());
        return environment;
    }
    if (chosen.screenClass == "ParentalControlsViewController") return std::make_shared<ParentalControlsViewController>();
    if (chosen.screenClass == "WEVCategoryViewController") return std::make_shared<WEVCategoryViewController>();
    if (chosen.screenClass == "WEVSlideShowViewController") return std::make_shared<WEVSlideShowViewController>();
    // Reached only for a name not matched above. Each name the three route tests can return has an
    // entry here.
    auto placeholder = std::make_shared<PlaceholderViewController>(chosen.screenClass);
    placeholder->setShowTitle(chosen.showTitle);
    placeholder->setViewModelClassName(chosen.viewModelClass);
    return placeholder;
}

// The data type is optional, and an item without one never matches.
bool hasDataType(const ItemIdentifier& item, const char* dataType) { return item.dataType() == dataType; }

// True for WEVNavigationMenuItem and any class derived from it.
bool isMenuEntry(const ItemIdentifier& item) { return dynamic_cast<const WEVNavigationMenuItem*>(&item) != nullptr; }

// Test A: by view type.
std::optional<Route> routeByViewType(const ItemIdentifier& item, const std::string& viewType) {
    if (viewType == kViewTypeSegmented) return route("WEVSegmentedCategoryViewController");
    if (viewType == kViewTypeCollection) return route("MenuCollectionViewController");
    if (viewType == kViewTypePulldownMenu) return route("WEVMenuItemTableViewController");
    // The A-Z list grid splits on data type: "productBrowseResponse" gets the asset table,
    // anything else the menu table.
    if (viewType == kViewTypeAZListGrid) {
        return route(hasDataType(item, "productBrowseResponse") ? "WEVAssetTableViewController"
                                                               : "WEVMenuItemTableViewController");
    }
    if (viewType == kViewTypeSlideshow) return route("WEVSlideShowViewController");
    if (viewType == kViewTypeWatchlist) return deviceRoute("PhoneWatchlistViewController", "TabletWatchlistViewController");
    if (viewType == kViewTypeLastPlayed) return route("WEVLastPlayedViewController");
    return std::nullopt;
}

// Test B: navigation-menu pages.
std::optional<Route> routeForMenuPage(const ItemIdentifier& item, const std::string& viewType) {
    // Sub-menu and collections count only for navigation menu entries; a plain item with those
    // view types gets no route here.
    if (viewType == kViewTypeSubMenu && isMenuEntry(item)) return route("PhoneMenuViewController");
    if (viewType == kViewTypeCategory) return route("WEVCategoryViewController");
    if (viewType == kViewTypeCollections && isMenuEntry(item)) {
        if (PlatformUtilities::isPhone()) return route("WEVPackagesViewController");
        return Route{"TabletAssetGridViewController", true, {}};
    }
    if (viewType == kViewTypeWelcome) return deviceRoute("PhoneWelcomeViewController", "TabletWelcomeViewController");
    return std::nullopt;
}

// Test C: by kind, then settings-like screens by view type.
std::optional<Route> routeByKind(const ItemIdentifier& item, const ItemPtr& fromItem, const std::string& viewType) {
    // An episode opened from itself is not paged. equalToFrom sends it on to the details screen
    // instead of PagedContentViewController.
    const bool equalToFrom = fromItem && item.isEqual(*fromItem);
    if (item.isEpisode() && !equalToFrom) return route("PagedContentViewController");
    if (item.isMovie() || item.isEpisode() || item.isExtra()) {
        return deviceRoute("PhoneAssetDetailsViewController", "TabletAssetDetailsViewController");
    }
    // A "season" data type routes like a series.
    if (item.isSeries() || hasDataType(item, "season")) return deviceRoute("SeriesViewController", "TabletSeriesViewController");
    if (viewType == kViewTypePackage || hasDataType(item, "package")) {
        if (PlatformUtilities::isPhone()) return route("WEVPackageViewController");
        return Route{"TabletAssetGridViewController", true, {}};
    }
    if (viewType == kViewTypeAZListGrid && hasDataType(item, "productBrowseResponse")) {
        return route("WEVAssetTableViewController");
    }
    if (viewType == kViewTypeSettings) return deviceRoute("SettingsFormViewController", "TabletSettingsViewController");
    // The form class name travels in the route, but makeScreen does not use it for this screen.
    if (viewType == kViewTypeVideoSettings) return Route{"VideoPlaybackSettingsController", false, "VideoPlaybackSettingsForm"};
    if (viewType == kViewTypeParentalControls) return route("ParentalControlsViewController");
    if (viewType == kViewTypeWeb) return route("WEVWebViewController");
    if (viewType == kViewTypeEnvironment) return Route{"EnvironmentRegionViewController", false, "EnvironmentRegionForm"};
    if (viewType == kViewTypeProfile) return route("ProfileViewController");
    if (viewType == kViewTypeProfileSignedOut) return route("ProfileSignedOutViewController");
    if (viewType == kViewTypeHelp) return route("HelpViewController");
    return std::nullopt;
}

}  // namespace

ScreenPtr RootViewController::viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) {
    if (!item) return nullptr;
    const std::string viewType = item->viewType().value_or("");
    // Each test may choose; a later test's choice stands over an earlier one's.
    std::optional<Route> chosen = routeByViewType(*item, viewType);
    if (auto menuPage = routeForMenuPage(*item, viewType)) chosen = menuPage;
    if (auto byKind = routeByKind(*item, fromItem, viewType)) chosen = byKind;
    // No test chose, so the caller gets nullptr and decides whether to log.
    if (!chosen) return nullptr;

    auto screen = makeScreen(*chosen);
    // The root keeps the latest tablet settings screen. Only this route sets it, and each new one
    // replaces the last.
    if (chosen->screenClass == "TabletSettingsViewController") tabletSettingsViewController_ = screen;
    screen->setDelegate(std::weak_ptr<ItemSelectionDelegate>(std::static_pointer_cast<RootViewController>(shared_from_this())));
    screen->setContext(context_);
    screen->setParentItem(fromItem);
    // The item is set last, so the screen already has its delegate, context and parent item when
    // its setItem runs.
    screen->setItem(item);
    return screen;
}

void RootViewController::itemSelected(const ItemPtr& item, const ItemPtr& fromItem) {
    if (!item) {
        platform::logMessage(platform::LogLevel::Warning, "No item was selected");
        return;
    }
    // A playable item selected from itself reaches preconditionFailure, since playback goes
    // through playVideo.
    if (item->isPlayable() && fromItem && item->isEqual(*fromItem)) {
        platform::preconditionFailure("This should no longer be reached, call playVideo:preview: instead");
    }
    const std::string viewType = item->viewType().value_or("");
    if (viewType == kViewTypePasscode || viewType == kViewTypeChangePasscode) {
        // On a tablet this builds a settings menu item for kTabletSettingsMenuURL and selects it.
        // It routes to TabletSettingsViewController, and its settings view type cannot come back
        // here.
        if (!PlatformUtilities::isPhone()) {
            // On a tablet the PIN pad lives inside the settings screen.
            auto settings = std::make_shared<WEVNavigationMenuItem>();
            settings->setViewType(std::string(kViewTypeSettings));
            settings->setDataType(std::string("navigationMenuResponse"));
            settings->setUrl(platform::URL::fromString(kTabletSettingsMenuURL));
            itemSelected(settings, nullptr);
            return;
        }
        auto passcode = std::make_shared<PasscodeViewController>();
        auto self = std::static_pointer_cast<RootViewController>(shared_from_this());
        auto model = PasscodeViewModel::make(context_, std::weak_ptr<ItemSelectionDelegate>(self));
        // The change-passcode view type puts the model in update mode; the plain passcode view
        // type does not.
        model->setIsUpdate(viewType == kViewTypeChangePasscode);
        passcode->setViewModel(model);
        passcode->setContext(context_);
        auto weak = weakSelf();
        // The root keeps the model, and the model its promise's registration.
        model->passcodeEntryPromise().done(
            [weak](const None&) {
                auto root = weak.lock();
                if (!root) return;
                auto parentalControls = std::make_shared<ItemIdentifier>();
                parentalControls->setViewType(std::string(kViewTypeParentalControls));
                root->itemSelected(parentalControls, nullptr);
            },
            platform::DispatchQueue::main());
        // The root holds the model strongly, which keeps the promise registration above alive.
        passcodeViewModel_ = model;
        auto navigation = std::make_shared<ui::NavigationController>(passcode);
        styleNavigationBar(*navigation);
        // The PIN pad is presented modally in its own styled navigation controller, not pushed.
        presentViewController(navigation, ui::Animated::Yes);
        return;
    }
    if (viewType == kViewTypeWebExternal) {
        // Only absolute http and https addresses leave the application, through the URL opener.
        if (item->url()) ui::Application::shared().openURL(item->url()->absoluteString());
        return;
    }
    auto screen = viewControllerForItem(item, fromItem);
    if (!screen) {
        // Logged at Info level; nothing is pushed.
        platform::logFormat(platform::LogLevel::Info, "No screen serves the view type \"{}\"", viewType);
        return;
    }
    // Every screen pushed from here gets the default right buttons. Settings screens pushed by
    // sectionMenuEntryChosen do not.
    screen->navigationItem().setRightBarButtonItems(defaultNavigationBarRightButtons());
    pushViewController(screen);
}

ScreenPtr RootViewController::pushViewController(const ScreenPtr& screen) {
    if (!screen) return nullptr;
    auto& top = topNavigationController();
    auto before = top.topViewController();
    top.pushViewController(screen, ui::Animated::Yes);
    // Returns the screen that was on top before the push. A null screen pushes nothing and returns
    // nullptr.
    return before;
}

void RootViewController::popToViewController(const ScreenPtr& screen, bool animated) {
    if (!screen) return;
    // The qualified call runs the base class's pop on the root's own stack, not on the search or
    // menu layer.
    ui::NavigationController::popToViewController(*screen, animated ? ui::Animated::Yes : ui::Animated::No);
}

ui::NavigationController& RootViewController::topNavigationController() {
    // Priority goes to a live search controller, then the open menu layer, then the root itself.
    // searchVC_ is weak, so a released search falls through.
    if (auto search = searchVC_.lock()) return *search;
    if (menuLayerNavController_) return *menuLayerNavController_;
    return *this;
}

}  // namespace nqv
