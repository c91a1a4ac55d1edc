#pragma once
// Shown after a new registration: asks whether the viewer wants to set parental controls now.
// Both buttons complete the step ("Set Now" yes, "No Thanks" no); there is no back or Cancel
// button. Main thread only.

#include "Classes/ViewControllers/UserProfile/RegistrationSuccessViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/UIKit/Button.hpp"

namespace nqv {

class RegistrationSuccessViewController : public WEVLoginViewController {
public:
    std::string className() const override { return "RegistrationSuccessViewController"; }
    const std::shared_ptr<RegistrationSuccessViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<RegistrationSuccessViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::Button>& setParentalControlsButton() const { return setParentalControlsButton_; }
    const std::shared_ptr<platform::ui::Button>& cancelButton() const { return cancelButton_; }

    void viewDidLoad() override;
    void setParentalControlsPressed();
    // "No Thanks": completes the step; the flow goes on.
    void cancelPressed() override;

private:
    std::shared_ptr<RegistrationSuccessViewModel> viewModel_;
    std::shared_ptr<platform::ui::Button> setParentalControlsButton_;
    std::shared_ptr<platform::ui::Button> cancelButton_;
};

}  // namespace nqv
