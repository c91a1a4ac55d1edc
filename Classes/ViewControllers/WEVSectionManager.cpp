/*
 * Loads the root item's navigation menu for the current viewer every time the signed-in flag
 * delivers a value, and turns the first menu that arrives into the root's current section screen.
 * The factory builds the manager and only then subscribes, because the subscription captures a
 * weak reference that needs shared ownership to exist already. Each load goes through the user
 * session and then the catalogue; a generation counter lets only the newest load install its menu.
 * A new menu is first stored, and only the first one picks an entry, which the delegate turns into
 * the published screen.
 */
#include "Classes/ViewControllers/WEVSectionManager.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

namespace {
// The page a sign-in started from the menu is recorded on.
constexpr const char* kMetricsPageNameMenu = "Menu";
}  // namespace

WEVSectionManager::WEVSectionManager(std::shared_ptr<ApplicationContext> context, ItemPtr rootItem)
    : context_(std::move(context)), item_(std::move(rootItem)) {}

std::shared_ptr<WEVSectionManager> WEVSectionManager::initWithContext(std::shared_ptr<ApplicationContext> context,
                                                                      ItemPtr rootItem) {
    platform::requireMainThread();
    // The constructor is private, so make_shared cannot reach it. startObserving must run after
    // the shared_ptr owns the object: inside the constructor weak_from_this would still be empty.
    std::shared_ptr<WEVSectionManager> manager(new WEVSectionManager(std::move(context), std::move(rootItem)));
    manager->startObserving();
    return manager;
}

void WEVSectionManager::startObserving() {
    // Without a context there is no observation, so no menu is ever loaded.
    if (!context_) return;
    std::weak_ptr<WEVSectionManager> weak = weak_from_this();
    // Every delivery reloads, whatever the value: the current one first, then each change.
    signedInObservation_ = context_->signedIn().observe([weak](const bool&) {
        // Always reloads the root item stored at construction, not whatever item was loaded last.
        if (auto self = weak.lock()) self->retrieveDataModel(self->item_);
    });
}

std::optional<WEVNavigationMenuItem::MenuItems> WEVSectionManager::sections() const {
    // A model whose menu items are absent gives an empty list, so callers can tell "no model yet"
    // from "model with no entries".
    if (!dataModel_) return std::nullopt;
    return dataModel_->menuItems().value_or(WEVNavigationMenuItem::MenuItems{});
}

void WEVSectionManager::retrieveDataModel(const ItemPtr& item) {
    platform::requireMainThread();
    if (!context_ || !item) return;
    // A newer request replaces the one in flight.
    if (pendingLoad_) pendingLoad_->cancel();
    // Each call takes a new number and its callbacks keep it. Example: call 1 takes 1 and call 2
    // takes 2; if call 1's result still arrives, 1 != 2 and it is dropped.
    const auto generation = ++loadGeneration_;
    std::weak_ptr<WEVSectionManager> weak = weak_from_this();
    auto catalog = context_->catalog();
    auto load = context_->loadUser().then([catalog, item](const QXSessionPtr& session) {
        // A null session or user still loads a menu, the one for a signed-out viewer.
        return catalog->loadSubMenu(item, session ? session->currentUser() : nullptr);
    });
    // A failed load changes nothing; the next sign-in change tries again.
    pendingLoad_ = load.done(
        [weak, generation](const MenuModelPtr& model) {
            auto self = weak.lock();
            if (!self || generation != self->loadGeneration_) return;
            // Cleared only by the latest call, so an older callback never drops the handle of the
            // load still running.
            self->pendingLoad_.reset();
            self->setDataModel(model);
        },
        [weak, generation](const platform::ErrorPtr& error) {
            auto self = weak.lock();
            if (!self || generation != self->loadGeneration_) return;
            self->pendingLoad_.reset();
            platform::logFormat(platform::LogLevel::Warning, "The navigation menu did not load: {}",
                                error ? error->localizedDescription() : std::string("unknown error"));
        },
        platform::DispatchQueue::main());
}

void WEVSectionManager::setDataModel(const MenuModelPtr& model) {
    platform::requireMainThread();
    // Taken before dataModel_ is assigned; afterwards it would always read false.
    const bool isFirst = dataModel_ == nullptr;
    // Checked before the null test, so even a null model without a delegate stops here.
    if (!delegate()) platform::preconditionFailure("Need delegate to proceed");
    if (!model) return;
    dataModel_ = model;
    // Later menus only replace the data; the section on screen stays.
    if (!isFirst) return;

    const auto& entries = model->menuItems();
    if (!entries || entries->empty()) {
        // Nothing to choose: the root shows an empty section rather than indexing into nothing.
        platform::logMessage(platform::LogLevel::Warning, "The navigation menu has no entries");
        // currentSection_ is left unchanged here, so the empty screen has no entry recorded for
        // it.
        auto empty = std::make_shared<WEVViewController>();
        empty->setDelegate(delegate_);
        empty->setContext(context_);
        currentSectionViewController_.set(empty);
        return;
    }
    // Position 0 is kept when there is no default item or none of the entries equals it. Example:
    // a default equal to entry 2 gives position 2.
    std::size_t position = 0;
    if (auto chosen = model->defaultItem()) {
        for (std::size_t index = 0; index < entries->size(); ++index) {
            if ((*entries)[index] && (*entries)[index]->isEqual(*chosen)) {
                position = index;
                break;
            }
        }
    }
    newCurrentSection((*entries)[position]);
}

void WEVSectionManager::newCurrentSection(const EntryPtr& entry) {
    platform::requireMainThread();
    if (!entry) return;
    // Compares object identity. An equal entry from a reloaded menu is a different object, so it
    // builds a fresh screen. With no screen published yet, even the current entry goes on.
    if (entry == currentSection_ && currentSectionViewController_.value()) return;
    if (entry->type() == kLandingTypeSignIn) {
        if (context_) {
            context_->metrics()->onPage({kMetricsPageNameMenu}, NQVMetricsRegistrationPointSignInDropDownMenu);
            // The sign-in's success reaches the manager through the signed-in flag.
            context_->signIn();
        }
        // The sign-in entry never becomes currentSection_ and publishes no screen.
        return;
    }
    auto router = delegate();
    auto screen = router ? router->viewControllerForItem(entry, item_) : nullptr;
    if (!screen) {
        // An entry of the service's menu that no screen serves leaves the section as it is.
        platform::logFormat(platform::LogLevel::Warning, "unable to get viewController for item {}",
                            entry->title().value_or(entry->viewType().value_or("(untitled)")));
        return;
    }
    screen->view()->setTranslatesAutoresizingMaskIntoConstraints(true);
    // Recorded before the screen is published, so anyone observing the property already finds the
    // matching entry.
    currentSection_ = entry;
    currentSectionViewController_.set(screen);
}

}  // namespace nqv
