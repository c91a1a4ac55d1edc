#pragma once
// The registration screen: a paragraph, the registration form in a grouped table and "Create My
// Account" along the bottom, enabled only while every rule of the form holds (QX ID length, the
// e-mail pair, the fields the region requires, the postal code's pattern, the terms). The busy
// overlay covers the screen while the request runs. Main thread only.

#include <memory>

#include "Classes/ViewControllers/UserProfile/RegistrationViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class RegistrationViewController : public WEVLoginViewController, public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "RegistrationViewController"; }
    const std::shared_ptr<RegistrationViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<RegistrationViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::FormController>& formController() const { return formController_; }
    const std::shared_ptr<platform::ui::Button>& createButton() const { return createButton_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void submitForm();

    std::optional<double> heightForHeaderInSection(platform::ui::TableView&, long) override { return 10; }

private:
    void initializeBindings();
    void updateCreateButton();

    std::shared_ptr<RegistrationViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::FormController> formController_;
    std::shared_ptr<platform::ui::Button> createButton_;
    std::vector<platform::Subscription> bindings_;
};

}  // namespace nqv
