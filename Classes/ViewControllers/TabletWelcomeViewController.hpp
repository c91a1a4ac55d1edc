#pragma once
// The home screen on tablets: the landing page's featured entries in two child screens stacked
// vertically, the paging carousel with the first five on top and the featured slider below with
// the rest, led by the signed-in viewer's last-played programme. Five entries or fewer all go to
// the carousel and the slider gets none. The children hand choices and play requests straight to
// the home's delegate. Records the page view "Home" on every appearance.
//
// Main thread only. The home owns its children, the entries and the handles of its loads, which
// it withdraws when it goes away. The featured entries load once, when the item is set; the
// last-played entry on every signed-in value and every appearance. A failed last-played load
// still leaves the home filled (without the last-played entry).

#include <memory>
#include <optional>

#include "Classes/AggregateCells/LastPlayedViewModel.hpp"
#include "Classes/ViewControllers/TabletWelcomeCarouselViewController.hpp"
#include "Classes/ViewControllers/TabletWelcomeFeaturedSliderViewController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace nqv {

class TabletWelcomeViewController : public WEVViewController {
public:
    static constexpr const char* kOverridePageName = "Home";
    static constexpr std::size_t kCarouselEntries = 5;

    ~TabletWelcomeViewController() override;
    std::string className() const override { return "TabletWelcomeViewController"; }

    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::optional<PagePathParts> metricsPathItems() const override { return PagePathParts{kOverridePageName}; }

    void fetchFeatured();
    void fetchLastPlayed();
    void updateCollectionDatasources();

    const std::optional<AggregateViewModels>& featuredViewModels() const { return featuredViewModels_; }
    const LastPlayedViewModelPtr& lastPlayedViewModel() const { return lastPlayedViewModel_; }
    const std::shared_ptr<TabletWelcomeCarouselViewController>& carouselViewController() const { return carouselViewController_; }
    const std::shared_ptr<TabletWelcomeFeaturedSliderViewController>& featuredViewController() const {
        return featuredViewController_;
    }
    bool isLoadingFeatured() const { return featuredLoader_.has_value(); }

private:
    std::optional<Promise<None>> featuredLoader_;
    std::optional<Promise<None>> lastPlayedLoader_;
    LastPlayedViewModelPtr lastPlayedViewModel_;
    std::optional<AggregateViewModels> featuredViewModels_;
    std::shared_ptr<TabletWelcomeCarouselViewController> carouselViewController_;
    std::shared_ptr<TabletWelcomeFeaturedSliderViewController> featuredViewController_;
    platform::Subscription signedInObservation_;
};

}  // namespace nqv
