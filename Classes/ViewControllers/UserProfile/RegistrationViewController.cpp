/*
 * Runs the registration screen: it lays out the paragraph, the form table and the create button.
 * It re-checks every validation rule whenever a watched form property changes, and enables the
 * button only while all the rules hold. A press records metrics and sends the view model's
 * request; on failure it also records the not-authorized point with the provider's name. The view
 * model's busy flag shows and hides the progress overlay. initializeBindings must run after the
 * button exists, because it attaches the button's action.
 */
#include "Classes/ViewControllers/UserProfile/RegistrationViewController.hpp"

#include "Categories/NSString+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/ValidationUtils.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIButton+Additions.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"

namespace nqv {

using namespace platform::ui;

namespace {

// An e-mail field's rule: required addresses must be well formed; optional ones may be empty.
bool registrationEmailIsValid(const std::string& text) {
    // When e-mail is not required, an empty field counts as valid. Any non-empty text, and empty
    // text when e-mail is required, must pass isValidEmail.
    if (!AppConfiguration::requiresEmailForRegistration() && text.empty()) return true;
    return ValidationUtils::isValidEmail(text);
}

}  // namespace

void RegistrationViewController::viewDidLoad() {
    WEVLoginViewController::viewDidLoad();
    recordPage("Registration Page", NQVMetricsRegistrationPointRegistrationPage);
    navigationItem().setTitle(platform::localizedString("Register"));
    View& root = *view();

    auto paragraph = NQVLabel::createFormParagraphLabel();
    paragraph->setText(platform::localizedString("To complete your signup, please provide the following information."));
    tableView_ = makeAutoLayoutView<TableView>(TableViewStyle::Grouped);
    createButton_ = createFormButton();
    createButton_->setTitle(platform::localizedString("Create My Account"));
    // The gray disabled title signals that the rules are not yet met.
    createButton_->setTitleColor(Color::gray(), ControlState::kDisabled);
    root.addSubview(paragraph);
    root.addSubview(tableView_);
    root.addSubview(createButton_);

    pinEdgeToSuperviewEdge(*paragraph, Edge::Left, 16);
    pinEdgeToSuperviewEdge(*paragraph, Edge::Right, 16);
    pinToTopLayoutGuide(*paragraph, topLayoutGuide(), 20);
    pinEdge(*tableView_, Edge::Top, Edge::Bottom, *paragraph);
    pinEdgeToSuperviewEdge(*tableView_, Edge::Left);
    pinEdgeToSuperviewEdge(*tableView_, Edge::Right);
    // The table fills the space between the paragraph and the button. The button is pinned to the
    // left, right and bottom edges at a fixed 44-point height.
    pinEdge(*tableView_, Edge::Bottom, Edge::Top, *createButton_);
    pinEdgesToSuperviewEdgesExcluding(*createButton_, {}, Edge::Top);
    setDimension(*createButton_, Dimension::Height, 44);

    formController_ = std::make_shared<FormController>();
    formController_->setTableView(tableView_);
    // The aliasing constructor shares ownership of the whole controller while pointing at its
    // TableViewDelegate base, so the controller lives as long as that pointer is held.
    formController_->setDelegate(std::shared_ptr<TableViewDelegate>(sharedAs<RegistrationViewController>(),
                                                                     static_cast<TableViewDelegate*>(this)));
    // Without a view model, the table gets no form, and initializeBindings returns at once with no
    // bindings or button action.
    if (viewModel_) formController_->setForm(viewModel_->form());
    root.setNeedsUpdateConstraints();
    // Called last, because it attaches an action to createButton_, which is created above.
    initializeBindings();
}

void RegistrationViewController::initializeBindings() {
    if (!viewModel_) return;
    std::weak_ptr<RegistrationViewController> weak = sharedAs<RegistrationViewController>();
    auto& form = *viewModel_->form();
    // One generic closure serves every property type. It ignores the new value and re-evaluates
    // the whole rule set.
    auto recheck = [weak](const auto&) {
        if (auto self = weak.lock()) self->updateCreateButton();
    };
    bindings_.push_back(form.username.observe(recheck));
    bindings_.push_back(form.email.observe(recheck));
    bindings_.push_back(form.confirmEmail.observe(recheck));
    bindings_.push_back(form.city.observe(recheck));
    bindings_.push_back(form.country.observe(recheck));
    bindings_.push_back(form.zipcode.observe(recheck));
    bindings_.push_back(form.agreeToTerms.observe(recheck));
    // The overlay is shown or hidden only while the controller and its view still exist.
    bindings_.push_back(viewModel_->showBusy().observe([weak](const bool& busy) {
        auto self = weak.lock();
        if (!self || !self->view()) return;
        if (busy) {
            ProgressOverlay::show(*self->view(), Animated::Yes, platform::localizedString("Loading"));
        } else {
            ProgressOverlay::hideAll(*self->view(), Animated::Yes);
        }
    }));
    addControlAction(*createButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) self->submitForm();
    });
}

void RegistrationViewController::updateCreateButton() {
    if (!viewModel_ || !createButton_) return;
    const auto& form = *viewModel_->form();
    const bool username = ValidationUtils::isValidUsername(form.username.value());
    const bool emails = registrationEmailIsValid(form.email.value()) && registrationEmailIsValid(form.confirmEmail.value()) &&
                        form.emailsEqual();
    const bool city = !AppConfiguration::requiresCityForRegistration() || !form.city.value().empty();
    const bool country = !AppConfiguration::requiresCountryForRegistration() || !form.country.value().empty();
    bool zipcode = true;
    // An empty postal code passes, and so does any code when the region does not collect the row.
    // Only a typed code is checked against the selected country's pattern.
    if (AppConfiguration::collectsZipCodeForRegistration() && !form.zipcode.value().empty()) {
        auto selected = viewModel_->selectedCountry();
        const auto code = selected ? selected->code : std::nullopt;
        // A country without a code has no pattern to break.
        zipcode = isEmptyOrNull(code) || ValidationUtils::isValidZipCode(form.zipcode.value(), code);
    }
    // Example: a valid QX ID, a matching pair of valid addresses and a filled required city still
    // leave the button disabled until the terms switch is on.
    createButton_->setEnabled(username && emails && city && country && zipcode && form.agreeToTerms.value());
}

void RegistrationViewController::submitForm() {
    if (!viewModel_) return;
    recordPage("Registration Page", NQVMetricsRegistrationPointCreateButtonRegistrationPage);
    auto context = this->context();
    // The newsletter metric is sent at submission, before the request's outcome is known.
    if (viewModel_->form()->newsletterOptIn.value() && context && context->metrics()) context->metrics()->signedUpForNewsletter();
    // The provider's name is read before the request and copied into the failure closure.
    const std::string affiliateName =
        viewModel_->affiliate() ? viewModel_->affiliate()->name().value_or(std::string()) : std::string();
    std::weak_ptr<RegistrationViewController> weak = sharedAs<RegistrationViewController>();
    // Only failure is handled here. Success is published through the view model's createdUser, and
    // the error alert is shown by the view model.
    viewModel_->registerUser(viewModel_->registrationRequest())
        .fail(
            [weak, affiliateName](const platform::ErrorPtr&) {
                if (auto self = weak.lock()) {
                    self->recordPage("Registration Page", NQVMetricsRegistrationPointNotAuthorizedPage, affiliateName);
                }
            },
            platform::DispatchQueue::main());
}

void RegistrationViewController::viewWillDisappear(bool animated) {
    // Removes any overlay still showing, so it does not stay up if the screen leaves while a
    // request is running.
    if (view()) ProgressOverlay::hideAll(*view(), Animated::Yes);
    WEVLoginViewController::viewWillDisappear(animated);
}

}  // namespace nqv
