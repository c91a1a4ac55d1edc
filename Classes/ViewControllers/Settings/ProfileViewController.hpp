#pragma once
// The profile screen: the signed-in viewer's profile form, checked as it is typed and saved
// through the session. On a phone it carries Cancel and Done (enabled while the form is valid)
// and closes after a successful save; on a tablet, in the settings split view, it adds no bar
// buttons and saves through its "Save Changes" row. "Sign Out" asks first, then signs out
// through the context.
//
// Main thread only. Owns its view model, table and form controller; the controller holds the
// screen (its delegate) weakly, the bindings and button actions hold it weakly.

#include <memory>
#include <vector>

#include "Classes/ViewControllers/Settings/ProfileViewModel.hpp"
#include "Classes/ViewControllers/Settings/WEVFormController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"

namespace nqv {

class ProfileViewController : public WEVViewController,
                              public platform::ui::TableViewDelegate,
                              public platform::ui::AlertViewDelegate {
public:
    std::string className() const override { return "ProfileViewController"; }

    const std::shared_ptr<ProfileViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<ProfileViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<WEVFormController>& formController() const { return formController_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& doneButton() const { return doneButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool handleAction(const std::string& action, platform::ui::View* sender) override;
    std::optional<PagePathParts> metricsPathItems() const override { return metricsPathItemsFromParentAndItem(); }

    // Saves when the form is valid, else does nothing.
    void saveAction();
    // Reports "Sign Out Button_Settings" and asks "ATTENTION".
    void signOutAction();
    void cancel();

    void clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) override;

private:
    void setUpBindings();

    std::shared_ptr<ProfileViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<WEVFormController> formController_;
    std::shared_ptr<platform::ui::BarButtonItem> doneButton_;
    std::vector<platform::Subscription> bindings_;
};

}  // namespace nqv
