/*
 * Shows the signed-out profile: a fixed form with a message row on a clear background and a
 * left-aligned "Sign in" row, in a grouped table that does not scroll. The view model carries the
 * context and the form. When the view loads, the screen builds the app's form controller and gives
 * it the table, the screen as delegate, and the form. A page view is reported on each appearance.
 * A tap on the sign-in row reports its registration point and then hands sign-in to the context.
 */
#include "Classes/ViewControllers/Settings/ProfileSignedOutViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Color.hpp"

namespace nqv {

namespace ui = platform::ui;

std::vector<ui::FormField> ProfileSignedOutForm::fields() {
    using platform::localizedString;
    return {
        ui::FormField{.key = "header",
                      .title = localizedString("You are not currently signed in to NQV QX."),
                      .type = ui::FormFieldType::Label,
                      .cellBackgroundColor = ui::Color::clear()},
        ui::FormField{.title = localizedString("Sign in"),
                      .type = ui::FormFieldType::Action,
                      .action = "signInAction",
                      .textLabelAlignment = ui::TextAlignment::Left},
    };
}

std::optional<ui::FormField> ProfileSignedOutForm::extraSettingsForField(const std::string& key) {
    if (key == "header") return ui::FormField{.cellBackgroundColor = ui::Color::clear()};
    return std::nullopt;
}

void ProfileSignedOutViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    setTitle(platform::localizedString("QX Profile"));
    configureNavigationItems();

    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    tableView_->setScrollEnabled(false);
    view()->addSubview(tableView_);
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);

    // The form controller gets its table and delegate before the form, the same order the other
    // settings screens use.
    viewModel_ = std::make_shared<ProfileSignedOutViewModel>(context());
    formController_ = std::make_shared<WEVFormController>();
    formController_->setTableView(tableView_);
    formController_->setDelegate(sharedAs<ProfileSignedOutViewController>());
    formController_->setForm(viewModel_->form());
    view()->setNeedsUpdateConstraints();
}

// Clearing both sides drops any items added by the navigation controller's delegate. It runs on
// load and again on every appearance.
void ProfileSignedOutViewController::configureNavigationItems() {
    navigationItem().setLeftBarButtonItems({});
    navigationItem().setRightBarButtonItems({});
}

void ProfileSignedOutViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // The navigation controller's delegate dresses every screen it shows; this one keeps its own.
    setTitle(platform::localizedString("QX Profile"));
    configureNavigationItems();
    // An item without a name gives no page to report.
    if (auto parts = collectMetricsPathItems(); !parts.empty() && context() && context()->metrics()) {
        context()->metrics()->onPage(parts);
    }
}

bool ProfileSignedOutViewController::handleAction(const std::string& action, ui::View* sender) {
    // Only the sign-in row's action is handled here. Every other action goes to the base screen.
    if (action == "signInAction") {
        signInAction();
        return true;
    }
    return WEVViewController::handleAction(action, sender);
}

void ProfileSignedOutViewController::signInAction() {
    auto ctx = context();
    // Without a context nothing happens, not even the report.
    if (!ctx) return;
    // The report is skipped when the page path is empty or there is no metrics object, but sign-in
    // still starts.
    if (auto parts = collectMetricsPathItems(); !parts.empty() && ctx->metrics()) {
        ctx->metrics()->onPage(parts, NQVMetricsRegistrationPointSignInSettings);
    }
    // The flow's outcome reaches the settings list through the signed-in flag.
    ctx->signIn();
}

}  // namespace nqv
