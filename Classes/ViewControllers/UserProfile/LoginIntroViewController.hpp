#pragma once
// The introduction of a flow started because something needs a signed-in viewer: "Sign In" goes
// on, "Browse NQV QX" (like Cancel) cancels the flow. Main thread only.

#include "Classes/ViewControllers/UserProfile/LoginIntroViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/UIKit/Button.hpp"

namespace nqv {

class LoginIntroViewController : public WEVLoginViewController {
public:
    std::string className() const override { return "LoginIntroViewController"; }
    const std::shared_ptr<LoginIntroViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<LoginIntroViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::Button>& signInButton() const { return signInButton_; }
    const std::shared_ptr<platform::ui::Button>& browseButton() const { return browseButton_; }

    void viewDidLoad() override;
    void signInPressed();
    void cancelPressed() override;

private:
    std::shared_ptr<LoginIntroViewModel> viewModel_;
    std::shared_ptr<platform::ui::Button> signInButton_;
    std::shared_ptr<platform::ui::Button> browseButton_;
};

}  // namespace nqv
