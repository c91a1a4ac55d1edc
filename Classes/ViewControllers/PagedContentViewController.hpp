#pragma once
// The episode pager: the details of the chosen episode inside a pager holding one details page
// per episode of its series, positioned on the chosen one, so that a swipe moves to the previous
// or next episode. Setting the item makes the view model (so the context comes first, as the
// router sets it), whose load starts at once; once it is done and the view has loaded, the pager
// is built, or, when the series' episodes lack the chosen one, its details screen alone.
//
// Pages come from the delegate's viewControllerForItem with the episode as both item and the item
// it was chosen from (its details screen), their page view delayed by the minimum time. The
// screen ends its registration on the view model's promise when its item changes or it goes away.
// Main thread only.

#include <memory>

#include "Classes/NQVPromise/NQVPromiseCancelable.hpp"
#include "Classes/ViewControllers/PagedContentDataSource.hpp"
#include "Classes/ViewControllers/PagedContentViewModel.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"

namespace nqv {

class PagedContentViewController : public WEVViewController, public PagedContentDataSource {
public:
    PagedContentViewController() = default;
    ~PagedContentViewController() override;
    std::string className() const override { return "PagedContentViewController"; }

    void setItem(ItemPtr item) override;
    // Fails its precondition without a context or a view model (an item that is no episode).
    void viewDidLoad() override;

    const std::shared_ptr<PagedContentViewModel>& viewModel() const { return viewModel_; }
    // The embedded pager, or the single details screen; none until the load is done.
    const ScreenPtr& containedViewController() const { return containedViewController_; }

    ScreenPtr viewControllerForIndex(NQVPageViewController& pager, unsigned index) override;
    unsigned numberOfPagesForPageViewController(NQVPageViewController& pager) override;

private:
    void cancelRegistration();
    void buildContent();
    void embed(const ScreenPtr& screen);

    std::shared_ptr<PagedContentViewModel> viewModel_;
    NQVPromiseCancelablePtr promiseToken_;
    ScreenPtr containedViewController_;
};

}  // namespace nqv
