// The root's set-up, its bars and titles, the cast button and picker, and the search.

#include "Classes/ViewControllers/RootViewController.hpp"

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/ViewControllers/Chromecast/ChromecastDevicesViewController.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/ViewControllers/PlaceholderViewController.hpp"
#include "Classes/ViewControllers/WEVSearchViewController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/FormBaseCell+Additions.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

namespace ui = platform::ui;

// Only stores the context. Wiring the delegates needs shared_from_this, which cannot run inside a
// constructor, so that is left to initWithApplicationContext and viewDidLoad.
RootViewController::RootViewController(std::shared_ptr<ApplicationContext> context) : context_(std::move(context)) {}

RootViewController::~RootViewController() = default;

std::shared_ptr<RootViewController> RootViewController::initWithApplicationContext(
    std::shared_ptr<ApplicationContext> context) {
    // Checks the main thread and installs the form-cell text style before the root is built.
    platform::requireMainThread();
    installFormCellTextStyle();
    // Uses plain new rather than make_shared because the constructor is private, and make_shared
    // cannot reach it.
    std::shared_ptr<RootViewController> root(new RootViewController(std::move(context)));
    // A null context is allowed and is simply not wired. The context gets only a weak pointer, so
    // it never keeps the root alive.
    if (root->context_) root->context_->setDelegate(std::weak_ptr<ItemSelectionDelegate>(root));
    return root;
}

unsigned RootViewController::supportedInterfaceOrientations() const {
    // Phones are held to portrait and every other idiom to landscape.
    return PlatformUtilities::isPhone() ? ui::InterfaceOrientationMask::kPortrait : ui::InterfaceOrientationMask::kLandscape;
}

// Static, so the same dark bar with white title text can be applied to the root and to the search
// navigation controller it creates.
void RootViewController::styleNavigationBar(ui::NavigationController& navigation) {
    auto& bar = navigation.navigationBar();
    bar.setBarTintColor(ui::Color::black());
    bar.titleLabel().setTextColor(ui::Color::whiteColor());
}

void RootViewController::viewDidLoad() {
    // The root becomes its own navigation delegate so that willShowViewController runs for its own
    // stack. Both this call and the set-up after it use shared_from_this, so the root must already
    // be owned by the shared_ptr made in initWithApplicationContext.
    ui::NavigationController::viewDidLoad();
    styleNavigationBar(*this);
    setDelegate(std::static_pointer_cast<RootViewController>(shared_from_this()));
    setupWEVMainController();
    view()->setNeedsUpdateConstraints();
}

void RootViewController::setupWEVMainController() {
    // The section manager is built from the configured root navigation item, and the root is its
    // item-selection delegate, held weakly.
    sectionManager_ = WEVSectionManager::initWithContext(context_, AppConfiguration::rootNavigationItem());
    sectionManager_->setDelegate(std::weak_ptr<ItemSelectionDelegate>(std::static_pointer_cast<RootViewController>(shared_from_this())));
    auto weak = weakSelf();
    // Without a context or a cast object, neither cast observation is made, but the section
    // observation below still is.
    if (auto chromecast = context_ ? context_->chromecast() : nullptr) {
        // The new value is ignored because defaultNavigationBarRightButtons reads devicesAvailable
        // itself. When the top screen is the section screen, the second call runs last, so a
        // watchlist section ends up with no buttons again.
        devicesAvailableObservation_ = chromecast->devicesAvailable().observe([weak](const bool&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto top = self->topViewController()) {
                top->navigationItem().setRightBarButtonItems(self->defaultNavigationBarRightButtons());
            }
            if (auto section = self->sectionManager_->currentSectionViewController().value()) {
                section->navigationItem().setRightBarButtonItems(
                    self->navigationBarItemsForSection(self->sectionManager_->currentSection()));
            }
        });
        // Only the custom view of the single cached cast button is swapped, so every bar showing
        // that item updates at once. chromecastButton() creates the button on first use.
        connectionStatusObservation_ = chromecast->connectionStatus().observe([weak](const unsigned& status) {
            if (auto self = weak.lock()) self->chromecastButton()->setCustomView(self->imageViewForChromecastStatus(status));
        });
    }
    // The closures capture the root weakly and the Subscription members end with it, so no
    // reference cycle forms. A null screen is ignored.
    sectionScreenObservation_ = sectionManager_->currentSectionViewController().observe([weak](const ScreenPtr& screen) {
        auto self = weak.lock();
        if (self && screen) self->showSectionScreen(screen);
    });
}

// The button calls the given member function through a weak pointer, so a bar item never keeps the
// root alive.
std::shared_ptr<ui::BarButtonItem> RootViewController::imageButton(const char* imageName,
                                                                   void (RootViewController::*action)()) {
    auto weak = weakSelf();
    auto item = ui::BarButtonItem::withImage(ui::Image::named(imageName), ui::BarButtonItemStyle::Plain,
                                             [weak, action](ui::BarButtonItem&) {
                                                 if (auto self = weak.lock()) ((*self).*action)();
                                             });
    return item;
}

void RootViewController::showSectionScreen(const ScreenPtr& screen) {
    // Each section screen gets the menu button on the left and the right buttons for its section.
    screen->navigationItem().setLeftBarButtonItem(imageButton(kImageName_MenuButton, &RootViewController::menuButtonPressed));
    screen->navigationItem().setRightBarButtonItems(navigationBarItemsForSection(sectionManager_->currentSection()));
    // Every screen pushed in the previous section goes with it.
    setViewControllers({screen}, ui::Animated::No);
    navigationBar().setHairlineHidden(true);
}

// The search button always comes first. For example, with cast devices available the result is
// [search, cast]; with no cast object it is [search].
std::vector<std::shared_ptr<ui::BarButtonItem>> RootViewController::defaultNavigationBarRightButtons() {
    std::vector<std::shared_ptr<ui::BarButtonItem>> buttons{imageButton(kImageName_SearchButton, &RootViewController::searchPressed)};
    auto chromecast = context_ ? context_->chromecast() : nullptr;
    // The same cached cast button object is returned on every call, not a new one.
    if (chromecast && chromecast->devicesAvailable().value()) buttons.push_back(chromecastButton());
    return buttons;
}

std::vector<std::shared_ptr<ui::BarButtonItem>> RootViewController::navigationBarItemsForSection(
    const std::shared_ptr<const WEVNavigationMenuItem>& section) {
    // A null section falls through to the default buttons.
    if (section && section->isWatchlist()) return {};
    return defaultNavigationBarRightButtons();
}

// Created lazily. The first call uses the current status, or Disconnected when there is no cast
// object. Later status changes arrive through the observation in setupWEVMainController. The
// result is a reference to the member.
const std::shared_ptr<ui::BarButtonItem>& RootViewController::chromecastButton() {
    if (!chromecastButton_) {
        auto chromecast = context_ ? context_->chromecast() : nullptr;
        const unsigned status = chromecast ? chromecast->connectionStatus().value() : kChromecastStatusDisconnected;
        chromecastButton_ = ui::BarButtonItem::withCustomView(imageViewForChromecastStatus(status));
    }
    return chromecastButton_;
}

std::shared_ptr<ui::ImageView> RootViewController::imageViewForChromecastStatus(unsigned status) {
    // The image view has a fixed 32 by 24 frame.
    auto imageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 32, 24));
    // An unknown status leaves the view without an image, but it still gets the tap handler below.
    switch (status) {
        case kChromecastStatusDisconnected:
            imageView->setImage(ui::Image::named(kImageName_ChromecastMenuButton));
            break;
        case kChromecastStatusConnecting:
            imageView->setAnimationImages({ui::Image::named(kImageName_ChromecastMenuButtonConnecting1),
                                           ui::Image::named(kImageName_ChromecastMenuButtonConnecting2),
                                           ui::Image::named(kImageName_ChromecastMenuButtonConnecting3)});
            // Three frames at kCastAnimationSecondsPerImage of 0.2 each give a 0.6-second loop.
            imageView->setAnimationDuration(3 * kCastAnimationSecondsPerImage);
            imageView->startAnimating();
            break;
        case kChromecastStatusConnected:
            imageView->setImage(ui::Image::named(kImageName_ChromecastMenuButtonConnected));
            break;
        default:
            break;
    }
    imageView->setAccessibilityIdentifier("cast");
    // Interaction is turned on so the tap recognizer added below can fire on this custom view.
    imageView->setUserInteractionEnabled(true);
    auto weak = weakSelf();
    // Each image view gets its own recognizer. The tap reaches chromecastPressed through a weak
    // pointer.
    ui::addGestureRecognizer(*imageView, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->chromecastPressed();
    }));
    return imageView;
}

void RootViewController::chromecastPressed() {
    // A new device picker is built on every press, with the root as its item-selection delegate.
    auto devices = std::make_shared<ChromecastDevicesViewController>();
    devices->setContext(context_);
    devices->setDelegate(std::weak_ptr<ItemSelectionDelegate>(std::static_pointer_cast<RootViewController>(shared_from_this())));
    auto popover = std::make_shared<ui::Popover>(devices);
    popover->setDelegate(std::static_pointer_cast<RootViewController>(shared_from_this()));
    // The popover is kept in activePopover_ while it is shown, and released when it is dismissed.
    activePopover_ = popover;
    popover->presentFromBarButtonItem(*chromecastButton(), ui::PopoverArrowDirection::kUp, ui::Animated::Yes);
}

void RootViewController::popoverControllerDidDismissPopover(ui::Popover& popover) {
    // The popover's delegate is cleared before the last reference to it is dropped.
    popover.setDelegate(nullptr);
    activePopover_.reset();
}

void RootViewController::searchPressed() {
    // searchVC_ is weak, so once the search is gone this lock fails and the press builds a new
    // one. Otherwise the button toggles: a stack of three screens pops to its root, and pressing
    // again at the root dismisses the search.
    auto search = searchVC_.lock();
    if (!search) {
        // A fresh screen for each opening.
        auto screen = WEVSearchViewController::searchControllerForDevice(platform::Device::current().userInterfaceIdiom());
        screen->setContext(context_);
        screen->setDelegate(std::weak_ptr<ItemSelectionDelegate>(std::static_pointer_cast<RootViewController>(shared_from_this())));
        auto navigation = std::make_shared<ui::NavigationController>(screen);
        // The root is the delegate of the search's navigation too, so willShowViewController also
        // fires for search screens.
        navigation->setDelegate(std::static_pointer_cast<RootViewController>(shared_from_this()));
        styleNavigationBar(*navigation);
        presentViewController(navigation, ui::Animated::Yes);
        // Only a weak reference is kept here. It is stored after presenting.
        searchVC_ = navigation;
        return;
    }
    if (search->viewControllers().size() > 1) {
        search->popToRootViewController(ui::Animated::Yes);
    } else {
        search->dismissViewController(ui::Animated::Yes);
    }
}

void RootViewController::willShowViewController(ui::NavigationController& navigation, ui::ViewController& screen,
                                                bool /*animated*/) {
    // Screens that are not WEVViewController are left alone. Base screens shown on any navigation
    // controller that uses this delegate get the default buttons, but only the root's own stack
    // and the search get titles.
    auto* base = dynamic_cast<WEVViewController*>(&screen);
    if (!base) return;
    base->navigationItem().setRightBarButtonItems(defaultNavigationBarRightButtons());
    if (&navigation == this) {
        updateBrowseNavigationController(navigation, *base);
    } else if (&navigation == searchVC_.lock().get()) {
        updateSearchNavigationController(navigation, *base);
    }
}

void RootViewController::updateBrowseNavigationController(ui::NavigationController& navigation, WEVViewController& screen) {
    // Without a section manager, the section is null and the title stays unchanged.
    const auto& section = sectionManager_ ? sectionManager_->currentSection() : nullptr;
    // In the home section, the stack's first screen gets the logo as its title view, set once if
    // none is there yet. Deeper screens are titled by item kind.
    if (section && section->type() == kLandingTypeHome) {
        const auto& stack = navigation.viewControllers();
        if (!stack.empty() && stack.front().get() == &screen) {
            if (!screen.navigationItem().titleView()) {
                auto logo = std::make_shared<ui::ImageView>(ui::Image::named(kImageName_NQVQXLogo));
                logo->setAccessibilityIdentifier(kImageName_NQVQXLogo);
                screen.navigationItem().setTitleView(logo);
            }
        } else {
            screen.setTitle(titleForItem(screen.item(), screen.parentItem()));
        }
        return;
    }
    // Other sections use the capitalised section title, or an empty one when the section has none.
    if (section) screen.setTitle(platform::unicode::capitalized(section->title().value_or("")));
}

void RootViewController::updateSearchNavigationController(ui::NavigationController& navigation, WEVViewController& screen) {
    const auto& stack = navigation.viewControllers();
    // The first screen of the search keeps its own title.
    if (!stack.empty() && stack.front().get() == &screen) return;
    screen.setTitle(titleForItem(screen.item(), screen.parentItem()));
}

// The order of the checks matters. Series-like kinds win first, and an extra takes its parent's
// kind. For example, an extra whose parent is a season gives "Series", and one whose parent is a
// movie gives "Movie". An extra with no parent is checked only as a movie or collection, else gets
// an empty string. A null item also gives an empty string.
std::string RootViewController::titleForItem(const ItemPtr& item, const ItemPtr& parentItem) {
    if (!item) return "";
    auto seriesLike = [](const ItemIdentifier& candidate) {
        return candidate.isEpisode() || candidate.isSeason() || candidate.isSeries();
    };
    if (seriesLike(*item)) return platform::localizedString("Series");
    if (item->isExtra() && parentItem && seriesLike(*parentItem)) return platform::localizedString("Series");
    if (item->isMovie()) return platform::localizedString("Movie");
    if (item->isExtra() && parentItem && parentItem->isMovie()) return platform::localizedString("Movie");
    if (item->isCollection()) return platform::localizedString("Collection");
    return "";
}

}  // namespace nqv
