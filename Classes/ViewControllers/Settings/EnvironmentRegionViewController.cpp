/*
 * Hosts the environment form in a grouped table pinned below the top layout guide and to the other
 * three edges. A plain form controller ties the table, the screen as its delegate, and the form
 * together. The save row's action is routed to the form.
 */
#include "Classes/ViewControllers/Settings/EnvironmentRegionViewController.hpp"

#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

void EnvironmentRegionViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    setTitle(platform::localizedString("Settings"));
    navigationItem().setRightBarButtonItems({});

    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    // Autoresizing is off, so only the four pins below place the table.
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(tableView_);
    // Below the bars, so that the first row is not covered by the navigation bar.
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);

    // A new form replaces any form given through setViewModel. The controller gets its table and
    // delegate before the form.
    viewModel_ = std::make_shared<EnvironmentRegionForm>();
    formController_ = std::make_shared<ui::FormController>();
    formController_->setTableView(tableView_);
    formController_->setDelegate(sharedAs<EnvironmentRegionViewController>());
    formController_->setForm(viewModel_);
    view()->setNeedsUpdateConstraints();
}

void EnvironmentRegionViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // The navigation controller's delegate dresses every screen it shows; this one keeps its own.
    setTitle(platform::localizedString("Settings"));
    navigationItem().setRightBarButtonItems({});
}

// Only "saveSettings", the save row's action, is handled here. Every other action goes to the base
// screen.
bool EnvironmentRegionViewController::handleAction(const std::string& action, ui::View* sender) {
    if (action == "saveSettings") {
        saveSettings();
        return true;
    }
    return WEVViewController::handleAction(action, sender);
}

void EnvironmentRegionViewController::saveSettings() {
    // Does nothing while no form is set.
    if (viewModel_) viewModel_->saveSettings();
}

}  // namespace nqv
