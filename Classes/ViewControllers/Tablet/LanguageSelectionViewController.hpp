#pragma once
// The tablet details page's language list, shown in a popover under its language button: one row
// per language the details model offers for the current video, a checkmark on the current one. A
// pick sets the model's `selectedLanguage`; the page, observing it, closes the popover. Main
// thread only; holds its model strongly (the page owns both).

#include <memory>
#include <string>

#include "Classes/ViewModels/AssetDetailViewModel.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class LanguageSelectionViewController : public platform::ui::ViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "LanguageSelectionViewController"; }
    static double estimatedRowHeight() { return 44; }

    const AssetDetailViewModelPtr& viewModel() const { return viewModel_; }
    void setViewModel(AssetDetailViewModelPtr viewModel) { viewModel_ = std::move(viewModel); }
    long selectedRow() const { return selectedRow_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                       const platform::ui::IndexPath& indexPath) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override {
        return estimatedRowHeight();
    }
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

private:
    AssetDetailViewModelPtr viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    long selectedRow_ = 0;
};

}  // namespace nqv
