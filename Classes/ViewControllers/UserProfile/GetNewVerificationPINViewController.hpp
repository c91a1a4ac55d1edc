#pragma once
// The new verification PIN screen, pushed over the verification screen with its model: the
// address typed twice, "Submit" (enabled while both are well formed and equal, exactly) and
// "Cancel" (back to the verification screen). The form starts empty on every visit. Main thread
// only.

#include <memory>
#include <vector>

#include "Classes/ViewControllers/UserProfile/VerificationViewModel.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class GetNewVerificationPINViewController : public platform::ui::ViewController, public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "GetNewVerificationPINViewController"; }
    const std::shared_ptr<VerificationViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<VerificationViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<GetNewVerificationPINForm>& form() const { return form_; }
    const std::shared_ptr<platform::ui::Button>& submitGetNewCodeButton() const { return submitButton_; }
    const std::shared_ptr<platform::ui::Button>& cancelGetNewCodeButton() const { return cancelButton_; }

    void viewDidLoad() override;

private:
    void initializeBindings();

    std::shared_ptr<VerificationViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::FormController> formController_;
    std::shared_ptr<GetNewVerificationPINForm> form_;
    std::shared_ptr<platform::ui::Button> submitButton_;
    std::shared_ptr<platform::ui::Button> cancelButton_;
    std::vector<platform::Subscription> bindings_;
};

}  // namespace nqv
