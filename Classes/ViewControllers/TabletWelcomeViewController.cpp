/*
 * Builds the tablet home from two child screens and fills them from two independent loads. setItem
 * starts the featured load; each appearance and each signed-in value (observed from viewDidLoad)
 * start the last-played load. Both callbacks run on the main queue and hold the home weakly. Each
 * stores its result in a member and then calls updateCollectionDatasources, which splits the
 * featured entries between the carousel and the slider. The slider is refilled only once the
 * featured list exists, so the last-played entry never reaches it alone.
 */
#include "Classes/ViewControllers/TabletWelcomeViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

// Withdrawing both pending loads stops work whose result would be dropped anyway, since each
// callback locks a weak pointer that is now empty.
TabletWelcomeViewController::~TabletWelcomeViewController() {
    if (featuredLoader_) featuredLoader_->cancel();
    if (lastPlayedLoader_) lastPlayedLoader_->cancel();
}

void TabletWelcomeViewController::setItem(ItemPtr item) {
    // A new item means new landing data, so the featured load starts again; fetchFeatured
    // withdraws the previous one first.
    WEVViewController::setItem(std::move(item));
    fetchFeatured();
}

void TabletWelcomeViewController::viewDidLoad() {
    // The base set-up (an empty back-button title) is left out on purpose.
    auto& root = *view();
    root.setStyleClass("browseScreen");
    // Both children are created here, before any data can arrive, because
    // updateCollectionDatasources returns early while either is missing.
    carouselViewController_ = std::make_shared<TabletWelcomeCarouselViewController>();
    carouselViewController_->setDelegate(delegate());
    carouselViewController_->setParentItem(item());
    addChildViewController(carouselViewController_);
    auto& carousel = *carouselViewController_->view();
    carousel.setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(carouselViewController_->view());
    ui::pinEdgeToSuperviewEdge(carousel, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(carousel, ui::Edge::Right);
    ui::pinToTopLayoutGuide(carousel, topLayoutGuide());
    carouselViewController_->didMoveToParentViewController(this);

    featuredViewController_ = std::make_shared<TabletWelcomeFeaturedSliderViewController>();
    featuredViewController_->setDelegate(delegate());
    featuredViewController_->setParentItem(item());
    addChildViewController(featuredViewController_);
    auto& slider = *featuredViewController_->view();
    slider.setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(featuredViewController_->view());
    ui::pinEdgeToSuperviewEdge(slider, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(slider, ui::Edge::Right);
    ui::pinEdgeToSuperviewEdge(slider, ui::Edge::Bottom);
    // The slider's top is pinned to the carousel's bottom and its bottom to the root, so it takes
    // whatever height the carousel leaves.
    ui::pinEdge(slider, ui::Edge::Top, ui::Edge::Bottom, carousel);
    featuredViewController_->didMoveToParentViewController(this);
    root.setNeedsUpdateConstraints();

    if (context()) {
        std::weak_ptr<TabletWelcomeViewController> weak = sharedAs<TabletWelcomeViewController>();
        // The home owns this subscription, so the closure holds it weakly to avoid a cycle. Each
        // signed-in value, in or out, reruns fetchLastPlayed, which drops the entry when signed
        // out.
        signedInObservation_ = context()->signedIn().observe([weak](const bool&) {
            if (auto home = weak.lock()) home->fetchLastPlayed();
        });
    }
}

void TabletWelcomeViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    fetchLastPlayed();
    if (context() && context()->metrics()) context()->metrics()->onPage(collectMetricsPathItems());
}

void TabletWelcomeViewController::fetchFeatured() {
    // Moving out of an optional leaves it engaged with a moved-from promise, so the explicit reset
    // on the next line is what makes isLoadingFeatured read false.
    if (auto loader = std::move(featuredLoader_)) loader->cancel();
    featuredLoader_.reset();
    // With no item there is nothing to load, and the handle stays empty.
    if (!item()) return;
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    std::weak_ptr<TabletWelcomeViewController> weak = sharedAs<TabletWelcomeViewController>();
    auto load = context()->loadLandingDataModel(item()).then(
        [weak](const LandingDataModelPtr& landing) -> None {
            auto home = weak.lock();
            if (!home) return {};
            AggregateViewModels models;
            // Only the first section's assets become entries. A missing landing, section list or
            // asset list yields an empty list rather than none.
            if (landing && landing->sections() && !landing->sections()->empty() && landing->sections()->front() &&
                landing->sections()->front()->assets()) {
                for (const auto& asset : *landing->sections()->front()->assets()) {
                    // Assets without an item, and those whose model can't be built, are skipped,
                    // so there can be fewer entries than assets.
                    if (!asset || !asset->item()) continue;
                    auto model = AggregateViewModel::initWithItemIdentifier(asset->item(), nullptr, home->item(), true);
                    if (!model) continue;
                    model->setDataModel(asset, home->item());
                    models.push_back(std::move(model));
                }
            }
            // An empty list is still stored; a present list is what marks the featured load done
            // and lets later last-played results refill the slider.
            home->featuredViewModels_ = std::move(models);
            home->updateCollectionDatasources();
            return {};
        },
        platform::DispatchQueue::main());
    // The handle is stored before finally is attached, so the reset there clears it once the load
    // settles and isLoadingFeatured turns false.
    featuredLoader_ = load;
    load.finally(
        [weak] {
            if (auto home = weak.lock()) home->featuredLoader_.reset();
        },
        platform::DispatchQueue::main());
}

void TabletWelcomeViewController::fetchLastPlayed() {
    // As in fetchFeatured, the moved-from optional is reset explicitly.
    if (auto loader = std::move(lastPlayedLoader_)) loader->cancel();
    lastPlayedLoader_.reset();
    // Signed out, or no context: the entry is dropped and, if the featured list is in, the slider
    // is rebuilt without it.
    if (!context() || !context()->isSignedIn()) {
        lastPlayedViewModel_.reset();
        if (featuredViewModels_) updateCollectionDatasources();
        return;
    }
    std::weak_ptr<TabletWelcomeViewController> weak = sharedAs<TabletWelcomeViewController>();
    auto load = LastPlayedViewModel::lastPlayedAssetWithContext(context()).then(
        [weak](const LastPlayedViewModelPtr& entry) -> None {
            auto home = weak.lock();
            if (!home) return {};
            // A null result, or one without an identifier, leaves the stored entry as it was.
            if (entry && entry->identifier()) home->lastPlayedViewModel_ = entry;
            // Until the featured list is stored, the entry is only kept; the featured callback's
            // own call to updateCollectionDatasources places it later.
            if (home->featuredViewModels_) home->updateCollectionDatasources();
            return {};
        },
        platform::DispatchQueue::main());
    // A failed last-played load still fills the home with what it has, without the entry.
    load.then(
        [](const None&) -> None { return {}; },
        [weak](const platform::ErrorPtr& error) -> Outcome<None> {
            if (auto home = weak.lock(); home && home->featuredViewModels_) home->updateCollectionDatasources();
            // The error is passed on unchanged after the refill.
            return error;
        },
        platform::DispatchQueue::main());
    // Holding the handle lets the next fetch withdraw this load before its result lands.
    lastPlayedLoader_ = load;
}

void TabletWelcomeViewController::updateCollectionDatasources() {
    // Both children exist only after viewDidLoad. Data that arrives earlier stays in the members
    // and is pushed by a later call, such as the one fetchLastPlayed makes on appearance.
    if (!carouselViewController_ || !featuredViewController_) return;
    const AggregateViewModels all = featuredViewModels_.value_or(AggregateViewModels{});
    // Example: 8 featured entries and a last-played entry give the carousel entries 1 to 5, and
    // the slider the last-played entry followed by entries 6 to 8, four in all. With 5 or fewer
    // featured entries, the slider gets nullopt even when a last-played entry exists.
    if (all.size() > kCarouselEntries) {
        carouselViewController_->setViewModels(AggregateViewModels(all.begin(), all.begin() + kCarouselEntries));
        FeaturedSliderEntries rest;
        if (lastPlayedViewModel_) rest.push_back(FeaturedSliderEntry{nullptr, lastPlayedViewModel_});
        for (auto it = all.begin() + kCarouselEntries; it != all.end(); ++it) rest.push_back(FeaturedSliderEntry{*it, nullptr});
        featuredViewController_->setViewModels(std::move(rest));
    } else {
        carouselViewController_->setViewModels(all);
        featuredViewController_->setViewModels(std::nullopt);
    }
    view()->setNeedsUpdateConstraints();
}

}  // namespace nqv
