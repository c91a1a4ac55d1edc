#pragma once
// The signed-out profile: a fixed two-row form saying that nobody is signed in, and a "Sign in"
// row that starts the sign-in flow through the context (without the introduction). It adds no bar
// buttons and does not scroll. The settings list that opened it reloads itself when the viewer
// has signed in.
//
// Main thread only. Owns its view model, table and form controller; the controller holds the
// screen (its delegate) weakly.

#include <memory>

#include "Classes/ViewControllers/Settings/WEVFormController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/Form/Form.hpp"

namespace nqv {

class ProfileSignedOutForm : public platform::ui::Form {
public:
    std::vector<platform::ui::FormField> fields() override;
    std::optional<platform::ui::FormField> extraSettingsForField(const std::string& key) override;
};

class ProfileSignedOutViewModel {
public:
    explicit ProfileSignedOutViewModel(std::shared_ptr<ApplicationContext> context)
        : context_(std::move(context)), form_(std::make_shared<ProfileSignedOutForm>()) {}
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    const std::shared_ptr<ProfileSignedOutForm>& form() const { return form_; }

private:
    std::shared_ptr<ApplicationContext> context_;
    std::shared_ptr<ProfileSignedOutForm> form_;
};

class ProfileSignedOutViewController : public WEVViewController, public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "ProfileSignedOutViewController"; }

    const std::shared_ptr<ProfileSignedOutViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<ProfileSignedOutViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<WEVFormController>& formController() const { return formController_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool handleAction(const std::string& action, platform::ui::View* sender) override;
    std::optional<PagePathParts> metricsPathItems() const override { return metricsPathItemsFromParentAndItem(); }

    // Reports "Sign In Button_Settings", then asks the context to sign in.
    void signInAction();

private:
    void configureNavigationItems();

    std::shared_ptr<ProfileSignedOutViewModel> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<WEVFormController> formController_;
};

}  // namespace nqv
