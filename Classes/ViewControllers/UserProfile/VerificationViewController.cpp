/*
 * Builds the verification screen and ties it to its model. viewDidLoad creates the title, the form
 * table and the two buttons, places them with layOutVerificationScreen and gives the model's form
 * to a FormController. It then calls initializeBindings, which subscribes the busy overlay, the
 * Submit enabling rule and both button actions, and keeps every subscription in bindings_. The
 * model must be set before the view loads: with none, the form stays empty and neither button gets
 * an action.
 */
#include "Classes/ViewControllers/UserProfile/VerificationViewController.hpp"

#include "Categories/NSString+Additions.hpp"
#include "Classes/Configuration/ValidationUtils.hpp"
#include "Classes/ViewControllers/UserProfile/GetNewVerificationPINViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIButton+Additions.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"

namespace nqv {

using namespace platform::ui;

namespace {
// Height of one form row; two of them give the table its fixed 88-point height.
constexpr double kVerificationRowHeight = 44;
}

// The title sits 8 below the top guide and the table sits tableGap below the title. The buttons
// sit 20 below the table, with 8-point outer margins, an 8-point gap, equal widths and a height of
// 50. On a 320-wide root each button is (320 - 8 - 8 - 8) / 2 = 148 wide. The subviews are added
// first because the constraints refer to their superview.
void layOutVerificationScreen(View& root, LayoutGuide& topGuide, View& title, TableView& table, Button& left, Button& right,
                              double tableGap) {
    root.addSubview(title.shared_from_this());
    root.addSubview(table.shared_from_this());
    root.addSubview(left.shared_from_this());
    root.addSubview(right.shared_from_this());
    pinEdgeToSuperviewEdge(title, Edge::Left);
    pinEdgeToSuperviewEdge(title, Edge::Right);
    pinToTopLayoutGuide(title, topGuide, 8);
    pinEdge(table, Edge::Top, Edge::Bottom, title, tableGap);
    pinEdgeToSuperviewEdge(table, Edge::Left);
    pinEdgeToSuperviewEdge(table, Edge::Right);
    setDimension(table, Dimension::Height, 2 * kVerificationRowHeight);
    table.setScrollEnabled(false);
    pinEdge(left, Edge::Top, Edge::Bottom, table, 20);
    alignAxis(right, Axis::Horizontal, left);
    pinEdgeToSuperviewEdge(left, Edge::Left, 8);
    pinEdgeToSuperviewEdge(right, Edge::Right, 8);
    pinEdge(right, Edge::Left, Edge::Right, left, 8);
    matchDimension(left, Dimension::Width, Dimension::Width, right);
    setDimension(left, Dimension::Height, 50);
    setDimension(right, Dimension::Height, 50);
}

platform::Subscription bindVerificationOverlay(VerificationViewModel& model, std::weak_ptr<ViewController> screen) {
    return model.showBusy().observe([screen](const bool& busy) {
        auto self = screen.lock();
        // Nothing happens once the screen is gone or before its view has loaded.
        if (!self || !self->isViewLoaded()) return;
        if (busy) {
            ProgressOverlay::show(*self->view(), Animated::Yes, platform::localizedString("Loading"));
        } else {
            ProgressOverlay::hideAll(*self->view(), Animated::Yes);
        }
    });
}

void VerificationViewController::viewDidLoad() {
    WEVLoginViewController::viewDidLoad();
    navigationItem().setTitle(platform::localizedString("Verification"));
    auto title = makeAutoLayoutView<NQVLabel>();
    title->setLabelType(20);
    title->setText(platform::localizedString("Verification"));
    title->setTextAlignment(TextAlignment::Center);
    tableView_ = makeAutoLayoutView<TableView>(TableViewStyle::Plain);
    submitButton_ = createFormButton();
    submitButton_->setTitle(platform::localizedString("Submit Code"));
    submitButton_->setTitleColor(Color::gray(), ControlState::kDisabled);
    getNewPINButton_ = createFormButton();
    getNewPINButton_->setTitle(platform::localizedString("Get New Code"));
    getNewPINButton_->setTitleColor(Color::gray(), ControlState::kDisabled);
    layOutVerificationScreen(*view(), topLayoutGuide(), *title, *tableView_, *getNewPINButton_, *submitButton_, 20);

    formController_ = std::make_shared<FormController>();
    formController_->setTableView(tableView_);
    // Shares ownership with the screen while pointing at its TableViewDelegate base.
    formController_->setDelegate(std::shared_ptr<TableViewDelegate>(sharedAs<VerificationViewController>(),
                                                                     static_cast<TableViewDelegate*>(this)));
    // Without a model at this point the table stays empty; a later setViewModel only stores the
    // model and does not fill the form.
    if (viewModel_) formController_->setForm(viewModel_->form());
    view()->setNeedsUpdateConstraints();
    initializeBindings();
}

void VerificationViewController::initializeBindings() {
    // No model, no bindings: the overlay never shows and both buttons do nothing when tapped.
    if (!viewModel_) return;
    std::weak_ptr<VerificationViewController> weak = sharedAs<VerificationViewController>();
    // Kept in bindings_, so the overlay follows the busy flag for as long as the screen holds it.
    bindings_.push_back(bindVerificationOverlay(*viewModel_, weak));
    // Runs on each change of either field. Submit is on when the PIN is not empty and the e-mail
    // is empty or valid: "" with "1234" enables it, "abc" with "1234" does not, and a valid
    // address with an empty PIN does not.
    auto recheck = [weak](const std::string&) {
        auto self = weak.lock();
        if (!self || !self->viewModel_) return;
        const auto& form = *self->viewModel_->form();
        const bool email = form.email.value().empty() || ValidationUtils::isValidEmail(form.email.value());
        self->submitButton_->setEnabled(email && !isEmptyOrNull(form.verificationCode.value()));
    };
    bindings_.push_back(viewModel_->form()->email.observe(recheck));
    bindings_.push_back(viewModel_->form()->verificationCode.observe(recheck));
    // Each action captures the screen weakly, since the button holding the action belongs to the
    // screen; the model reads the PIN from the form itself.
    addControlAction(*submitButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto self = weak.lock(); self && self->viewModel_) self->viewModel_->submitVerificationCode();
    });
    addControlAction(*getNewPINButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) self->getNewPINPressed();
    });
}

void VerificationViewController::viewWillAppear(bool animated) {
    WEVLoginViewController::viewWillAppear(animated);
    // Reloads the profile on every appearance, including a return from the new-PIN screen; the
    // model shows the overlay meanwhile.
    if (viewModel_) viewModel_->getUserProfile();
}

void VerificationViewController::getNewPINPressed() {
    auto navigation = navigationController();
    // Without a navigation controller the tap does nothing.
    if (!navigation) return;
    auto screen = std::make_shared<GetNewVerificationPINViewController>();
    // The same model is handed over, so the new-PIN screen shares this form, busy flag and loaded
    // profile.
    screen->setViewModel(viewModel_);
    navigation->pushViewController(screen, Animated::Yes);
}

}  // namespace nqv
