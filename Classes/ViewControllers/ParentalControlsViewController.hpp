#pragma once
// The parental-controls screen: the four rating limits and "Change PIN" in a grouped table through
// the table-form builder, titled "Parental Controls" with no buttons on the right. There is no save
// button: a row's choice is saved once the viewer has left that row alone for one second; the
// values the screen opens with are never saved. "Change PIN" hands a "changePasscode" item to the
// delegate (the root on a phone, the settings screen on a tablet).
//
// Main thread only. Owns its model, table, form controller and bindings; the controller and the
// bindings hold the screen weakly.

#include <memory>
#include <vector>

#include "Classes/ViewControllers/ParentalControlsViewModel.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class ParentalControlsViewController : public WEVViewController, public platform::ui::TableViewDelegate {
public:
    // How long a row must stay unchanged before its choice is saved.
    static constexpr double kSaveThrottleSeconds = 1.0;

    std::string className() const override { return "ParentalControlsViewController"; }

    const std::shared_ptr<ParentalControlsViewModel>& viewModel() const { return viewModel_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::FormController>& formController() const { return formController_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool handleAction(const std::string& action, platform::ui::View* sender) override;
    std::optional<PagePathParts> metricsPathItems() const override { return metricsPathItemsFromParentAndItem(); }

    void changePinAction();
    void saveSettings();

private:
    void formIsReady();
    void initializeBindings();

    std::shared_ptr<ParentalControlsViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::FormController> formController_;
    std::vector<platform::Subscription> bindings_;
};

}  // namespace nqv
