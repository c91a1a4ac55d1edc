/*
 * Runs the signed-in profile screen. The table is built at once, but the form controller only
 * after the view model's load promise settles on the main queue, because the form exists only once
 * a user has loaded. Bindings then carry the view model's busy, exit and can-save values to a
 * progress overlay, a pop of this screen and the Done button's enabled state. Save and cancel go
 * through the view model, and sign-out through the context. Each closure holds the screen weakly,
 * so a screen that has gone away ignores late callbacks.
 */
#include "Classes/ViewControllers/Settings/ProfileViewController.hpp"

#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"

namespace nqv {

namespace ui = platform::ui;

void ProfileViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    setTitle(platform::localizedString("QX Profile"));
    std::weak_ptr<ProfileViewController> weak = sharedAs<ProfileViewController>();
    // Created here but placed in the bar only on a phone, in viewDidAppear. Its enabled state
    // follows canSave once the bindings exist.
    doneButton_ = ui::BarButtonItem::withTitle(platform::localizedString("Done"), ui::BarButtonItemStyle::Plain,
                                               [weak](ui::BarButtonItem&) {
                                                   if (auto self = weak.lock()) self->saveAction();
                                               });

    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView_->setScrollEnabled(false);
    view()->addSubview(tableView_);
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);
    view()->setNeedsUpdateConstraints();

    viewModel_ = ProfileViewModel::initWithContext(context());
    // The load promise settles with None even when no user loaded. The form check below decides
    // whether anything is shown.
    viewModel_->promise().done(
        [weak](const None&) {
            auto self = weak.lock();
            // With no loaded user the form is null: the table stays empty, with no controller and
            // no bindings.
            if (!self || !self->viewModel_->form()) return;
            self->formController_ = std::make_shared<WEVFormController>();
            self->formController_->setTableView(self->tableView_);
            self->formController_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
            self->formController_->setForm(self->viewModel_->form());
            self->tableView_->reloadData();
            // Bindings are made only on this path, so a screen without a loaded form never reacts
            // to the view model's properties.
            self->setUpBindings();
        },
        platform::DispatchQueue::main());
}

void ProfileViewController::setUpBindings() {
    std::weak_ptr<ProfileViewController> weak = sharedAs<ProfileViewController>();
    bindings_.push_back(viewModel_->showBusy().observe([weak](const bool& busy) {
        auto self = weak.lock();
        if (!self || !self->view()) return;
        // Busy shows one overlay labelled "Saving...". Not busy removes every overlay on the view.
        if (busy) {
            ui::ProgressOverlay::show(*self->view(), ui::Animated::Yes, platform::localizedString("Saving..."));
        } else {
            ui::ProgressOverlay::hideAll(*self->view(), ui::Animated::Yes);
        }
    }));
    bindings_.push_back(viewModel_->exit().observe([weak](const bool& exit) {
        auto self = weak.lock();
        if (!self || !self->view()) return;
        // An exit of false only clears overlays.
        if (!exit) {
            ui::ProgressOverlay::hideAll(*self->view(), ui::Animated::Yes);
            return;
        }
        // A true exit pops this screen only while it is the top of its navigation stack. Otherwise
        // the screen is left in place.
        if (auto* navigation = self->navigationController(); navigation && navigation->topViewController().get() == self.get()) {
            navigation->popViewController(ui::Animated::Yes);
        }
    }));
    bindings_.push_back(viewModel_->canSave().observe([weak](const bool& canSave) {
        // doneButton_ is created in viewDidLoad before the bindings, so it is set here.
        if (auto self = weak.lock()) self->doneButton_->setEnabled(canSave);
    }));
}

void ProfileViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    setTitle(platform::localizedString("QX Profile"));
    // An item without a name gives no page to report.
    if (auto parts = collectMetricsPathItems(); !parts.empty() && context() && context()->metrics()) {
        context()->metrics()->onPage(parts);
    }
}

void ProfileViewController::viewDidAppear(bool animated) {
    WEVViewController::viewDidAppear(animated);
    // On a tablet no bar buttons are added, and the form's "Save Changes" row saves instead. On a
    // phone the buttons are set again on each appearance, replacing the earlier ones.
    if (!PlatformUtilities::isPhone()) return;
    std::weak_ptr<ProfileViewController> weak = sharedAs<ProfileViewController>();
    navigationItem().setLeftBarButtonItems({ui::BarButtonItem::withTitle(
        platform::localizedString("Cancel"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->cancel();
        })});
    navigationItem().setRightBarButtonItems({doneButton_});
}

bool ProfileViewController::handleAction(const std::string& action, ui::View* sender) {
    if (action == "saveAction") {
        saveAction();
        return true;
    }
    if (action == "signOutAction") {
        signOutAction();
        return true;
    }
    return WEVViewController::handleAction(action, sender);
}

void ProfileViewController::saveAction() {
    // This check guards both Done and the tablet's save row: while the form is invalid, a tap does
    // nothing. The returned promise is dropped, and the outcome arrives through alerts and the
    // bound properties.
    if (!viewModel_ || !viewModel_->canSave().value()) return;
    viewModel_->updateUser();
}

void ProfileViewController::cancel() {
    // Cancel works through exit, so the exit binding pops the screen when it is on top.
    if (viewModel_) viewModel_->exit().set(true);
}

void ProfileViewController::signOutAction() {
    using platform::localizedString;
    if (auto parts = collectMetricsPathItems(); !parts.empty() && context() && context()->metrics()) {
        context()->metrics()->onPage(parts, NQVMetricsRegistrationPointSignOutSettings);
    }
    // The screen is the alert's delegate, and the answer comes back in clickedButtonAtIndex.
    auto alert = ui::AlertView::make(localizedString("ATTENTION"), localizedString("Are you sure you want to log out of NQV QX?"),
                                     sharedAs<ProfileViewController>(), localizedString("CANCEL"), {localizedString("YES")});
    alert->show();
}

void ProfileViewController::clickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Any button other than cancel signs out; here that is only "YES".
    if (buttonIndex == alert.cancelButtonIndex()) return;
    if (context()) context()->signOut();
}

}  // namespace nqv
