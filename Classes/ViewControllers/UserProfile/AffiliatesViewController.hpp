#pragma once
// The television providers of the chosen country: tapping one sets the view model's choice, which
// the provider step watches. Each time it is about to appear it loads the list, lets the view model
// choose the remembered provider, and scrolls the service's own provider ("NQV") to the top.
// Main thread only.

#include "Classes/ViewControllers/UserProfile/AffiliateSelectionViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class AffiliatesViewController : public WEVLoginViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "AffiliatesViewController"; }
    const std::shared_ptr<AffiliateSelectionViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<AffiliateSelectionViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;

private:
    std::shared_ptr<AffiliateSelectionViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
};

}  // namespace nqv
