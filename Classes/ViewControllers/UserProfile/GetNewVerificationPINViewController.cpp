/*
 * Builds the new-PIN screen: a title, a form table driven by a FormController over a new
 * GetNewVerificationPINForm, and Cancel and Submit buttons placed by layOutVerificationScreen.
 * initializeBindings must run after the form and buttons exist, because its observers and actions
 * dereference them. It re-evaluates Submit whenever either email field changes, sends the first
 * address to the view model on Submit, and pops the navigation stack on Cancel. All subscriptions
 * are kept in bindings_ for the controller's lifetime.
 */
#include "Classes/ViewControllers/UserProfile/GetNewVerificationPINViewController.hpp"

#include "Classes/Configuration/ValidationUtils.hpp"
#include "Classes/ViewControllers/UserProfile/VerificationViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIButton+Additions.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/NavigationItem.hpp"

namespace nqv {

using namespace platform::ui;

void GetNewVerificationPINViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    navigationItem().setTitle(platform::localizedString("New Code"));
    auto title = makeAutoLayoutView<NQVLabel>();
    title->setLabelType(20);
    title->setText(platform::localizedString("Get New Verification PIN"));
    title->setTextAlignment(TextAlignment::Center);
    tableView_ = makeAutoLayoutView<TableView>(TableViewStyle::Plain);
    submitButton_ = createFormButton();
    submitButton_->setTitle(platform::localizedString("Submit"));
    cancelButton_ = createFormButton();
    cancelButton_->setTitle(platform::localizedString("Cancel"));
    layOutVerificationScreen(*view(), topLayoutGuide(), *title, *tableView_, *cancelButton_, *submitButton_, 40);

    // A new form on every viewDidLoad, created before initializeBindings, whose observers and
    // button actions read form_.
    form_ = std::make_shared<GetNewVerificationPINForm>();
    formController_ = std::make_shared<FormController>();
    formController_->setTableView(tableView_);
    // Aliasing shared_ptr: it shares the controller's ownership while pointing at its
    // TableViewDelegate base.
    formController_->setDelegate(std::shared_ptr<TableViewDelegate>(sharedAs<GetNewVerificationPINViewController>(),
                                                                     static_cast<TableViewDelegate*>(this)));
    formController_->setForm(form_);
    view()->setNeedsUpdateConstraints();
    initializeBindings();
}

void GetNewVerificationPINViewController::initializeBindings() {
    std::weak_ptr<GetNewVerificationPINViewController> weak = sharedAs<GetNewVerificationPINViewController>();
    // The overlay subscription is kept alongside the field observers, so it lasts exactly as long
    // as the controller holds bindings_.
    if (viewModel_) bindings_.push_back(bindVerificationOverlay(*viewModel_, weak));
    auto recheck = [weak](const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        const auto& email = self->form_->email.value();
        const auto& confirm = self->form_->confirmEmail.value();
        self->submitButton_->setEnabled(ValidationUtils::isValidEmail(email) && ValidationUtils::isValidEmail(confirm) &&
                                        email == confirm);
    };
    // Submit's enabled state is set only when a field changes; until the first change it keeps
    // whatever createFormButton gave it.
    bindings_.push_back(form_->email.observe(recheck));
    bindings_.push_back(form_->confirmEmail.observe(recheck));
    addControlAction(*submitButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        // Only the first address is sent; while Submit is enabled, recheck has already required it
        // to equal the confirmation.
        if (auto self = weak.lock(); self && self->viewModel_) self->viewModel_->submitGetNewCode(self->form_->email.value());
    });
    addControlAction(*cancelButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        auto self = weak.lock();
        // Without a navigation controller Cancel does nothing.
        if (self && self->navigationController()) self->navigationController()->popViewController(Animated::Yes);
    });
}

}  // namespace nqv
