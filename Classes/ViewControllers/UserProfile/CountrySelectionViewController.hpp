#pragma once
// The country list of the sign-in flow: tapping a country sets the view model's choice, which the
// country step watches. Loads the list each time it is about to appear. Main thread only.

#include "Classes/ViewControllers/UserProfile/CountrySelectionViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class CountrySelectionViewController : public WEVLoginViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "CountrySelectionViewController"; }
    const std::shared_ptr<CountrySelectionViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<CountrySelectionViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;

private:
    std::shared_ptr<CountrySelectionViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
};

}  // namespace nqv
