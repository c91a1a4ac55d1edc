#pragma once
// The e-mail verification screen: "Verification", the e-mail and PIN form, and two buttons side
// by side: "Get New Code" (opens the new-PIN screen with this screen's model) and "Submit Code"
// (enabled while the PIN is typed and the e-mail field is empty or well formed). Each appearance
// reloads the viewer's profile. Main thread only.

#include <memory>
#include <vector>

#include "Classes/ViewControllers/UserProfile/VerificationViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class VerificationViewController : public WEVLoginViewController, public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "VerificationViewController"; }
    const std::shared_ptr<VerificationViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<VerificationViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::FormController>& formController() const { return formController_; }
    const std::shared_ptr<platform::ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<platform::ui::Button>& getNewPINButton() const { return getNewPINButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void getNewPINPressed();

private:
    void initializeBindings();

    std::shared_ptr<VerificationViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::FormController> formController_;
    std::shared_ptr<platform::ui::Button> submitButton_;
    std::shared_ptr<platform::ui::Button> getNewPINButton_;
    std::vector<platform::Subscription> bindings_;
};

// A title, a two-row form and two buttons side by side under it, as both verification screens
// lay them out. The table is as high as its rows, so they show without scrolling.
void layOutVerificationScreen(platform::ui::View& root, platform::ui::LayoutGuide& topGuide, platform::ui::View& title,
                              platform::ui::TableView& table, platform::ui::Button& left, platform::ui::Button& right,
                              double tableGap);
// The busy overlay ("Loading") of a screen showing the verification model.
platform::Subscription bindVerificationOverlay(VerificationViewModel& model, std::weak_ptr<platform::ui::ViewController> screen);

}  // namespace nqv
