#pragma once
// The developer settings screen: the environment form in a grouped table, titled "Settings" with
// no buttons on the right, saved from its save row. It reports no page view.
//
// Main thread only. Owns its form, table and form controller; the controller holds the screen (its
// delegate) weakly.

#include <memory>

#include "Classes/ViewControllers/Settings/EnvironmentRegionForm.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/Form/FormController.hpp"

namespace nqv {

class EnvironmentRegionViewController : public WEVViewController, public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "EnvironmentRegionViewController"; }

    const std::shared_ptr<EnvironmentRegionForm>& viewModel() const { return viewModel_; }
    // The screen puts a new form of its own in place when its view loads.
    void setViewModel(std::shared_ptr<EnvironmentRegionForm> form) { viewModel_ = std::move(form); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::FormController>& formController() const { return formController_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool handleAction(const std::string& action, platform::ui::View* sender) override;
    // Hands the save to the form.
    void saveSettings();

private:
    std::shared_ptr<EnvironmentRegionForm> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::FormController> formController_;
};

}  // namespace nqv
