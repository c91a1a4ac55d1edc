#pragma once
// Decides which section of the navigation menu the application shows at its root. It loads the
// root menu for the current viewer, and again whenever the signed-in flag changes; the first menu
// chooses the section (its default entry, else its first), later menus leave the section in
// place. The delegate (the root's router) makes each section's screen, which the manager
// publishes as `currentSectionViewController` after recording the entry as `currentSection`.
//
// The latest menu request wins: a new load cancels the one before and a result that is no longer
// the latest is dropped, so a slow signed-out menu never replaces the signed-in one.
//
// Main thread only. Holds the delegate weakly; owns the current section screen; the observation of
// the signed-in flag ends with the manager.

#include <memory>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/NQVPromise/NQVPromiseCancelable.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace nqv {

class ApplicationContext;

// Landing types the shell tells apart: the home entry, sign-in and settings.
inline constexpr WEVLandingType kLandingTypeHome = 0;
inline constexpr WEVLandingType kLandingTypeSignIn = 9;
inline constexpr WEVLandingType kLandingTypeSettings = 10;

class WEVSectionManager : public std::enable_shared_from_this<WEVSectionManager> {
public:
    using MenuModelPtr = std::shared_ptr<const NavigationMenuDataModel>;
    using EntryPtr = std::shared_ptr<WEVNavigationMenuItem>;

    // Stores both and starts observing the signed-in flag; the first load starts here, and its
    // result arrives on the main queue after this returns (set the delegate at once).
    static std::shared_ptr<WEVSectionManager> initWithContext(std::shared_ptr<ApplicationContext> context,
                                                              ItemPtr rootItem);

    // Makes the entry the current section: the sign-in entry starts the sign-in instead; the very
    // entry object that is current already does nothing.
    void newCurrentSection(const EntryPtr& entry);
    // The entries of the current model; none before the first.
    std::optional<WEVNavigationMenuItem::MenuItems> sections() const;
    // Loads the item's menu for the current viewer and installs it (the latest request wins).
    void retrieveDataModel(const ItemPtr& item);
    void setDataModel(const MenuModelPtr& model);

    platform::Property<ScreenPtr>& currentSectionViewController() { return currentSectionViewController_; }
    const EntryPtr& currentSection() const { return currentSection_; }
    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    const ItemPtr& item() const { return item_; }
    const MenuModelPtr& dataModel() const { return dataModel_; }

private:
    WEVSectionManager(std::shared_ptr<ApplicationContext> context, ItemPtr rootItem);
    void startObserving();

    platform::Property<ScreenPtr> currentSectionViewController_;
    EntryPtr currentSection_;
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    std::shared_ptr<ApplicationContext> context_;
    ItemPtr item_;
    MenuModelPtr dataModel_;
    platform::Subscription signedInObservation_;
    NQVPromiseCancelablePtr pendingLoad_;
    std::uint64_t loadGeneration_ = 0;
};

using WEVSectionManagerPtr = std::shared_ptr<WEVSectionManager>;

}  // namespace nqv
