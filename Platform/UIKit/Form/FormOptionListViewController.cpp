/*
 * Shows one field's options in a grouped table that this view controller both feeds and answers.
 * loadView builds and pins the table, then registers the controller as its data source and
 * delegate. Rows come from field_.options, and the row equal to the form controller's current
 * value is checked. A pick writes through the weakly held FormController, refreshes the form's
 * visible row and leaves the screen.
 */
#include "Platform/UIKit/Form/FormOptionListViewController.hpp"

#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/NavigationController.hpp"

namespace platform::ui {

namespace {
const std::string kOptionCell = "FormOptionCell";
}

FormOptionListViewController::FormOptionListViewController(FormField field, const std::shared_ptr<FormController>& controller)
    : field_(std::move(field)), controller_(controller) {
    setTitle(field_.displayTitle());
}

void FormOptionListViewController::loadView() {
    ViewController::loadView();
    table_ = std::make_shared<TableView>(view()->bounds(), TableViewStyle::Grouped);
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The class must be registered under kOptionCell before cellForRowAtIndexPath can dequeue with
    // that identifier.
    table_->registerClass(ViewClass::of<TableViewCell>(), kOptionCell);
    view()->addSubview(table_);
    // Below the bars: the first option would be drawn under the navigation bar.
    pinToTopLayoutGuide(*table_, topLayoutGuide(), 0);
    pinEdgeToSuperviewEdge(*table_, Edge::Left, 0);
    pinEdgeToSuperviewEdge(*table_, Edge::Right, 0);
    pinEdgeToSuperviewEdge(*table_, Edge::Bottom, 0);
    // The aliasing constructor gives pointers to each base that share the ownership of `self`, so
    // the table's references live and expire with this controller.
    auto self = sharedAs<FormOptionListViewController>();
    table_->setDataSource(std::shared_ptr<TableViewDataSource>(self, static_cast<TableViewDataSource*>(self.get())));
    table_->setDelegate(std::shared_ptr<TableViewDelegate>(self, static_cast<TableViewDelegate*>(self.get())));
    table_->reloadData();
}

long FormOptionListViewController::numberOfRowsInSection(TableView&, long) {
    // Without options there are no rows, so cellForRowAtIndexPath never indexes an empty optional.
    return field_.options ? static_cast<long>(field_.options->size()) : 0;
}

std::shared_ptr<TableViewCell> FormOptionListViewController::cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kOptionCell, indexPath);
    const FormValue& option = (*field_.options)[static_cast<std::size_t>(indexPath.item)];
    cell->textLabel()->setText(field_.displayValue(option));
    auto controller = controller_.lock();
    // The check compares JSON values. Once the form controller is gone, no row is checked.
    bool current = controller && controller->valueForField(field_) == option;
    cell->setAccessoryType(current ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    return cell;
}

void FormOptionListViewController::didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    auto controller = controller_.lock();
    if (controller && field_.options) {
        controller->setValueForField(field_, (*field_.options)[static_cast<std::size_t>(indexPath.item)]);
        // cellForKey finds only a visible row, so an off-screen row gets its new value when it is
        // next displayed.
        if (auto cell = controller->cellForKey(field_.key)) cell->update();
    }
    // Reloading moves the checkmark to the pick before the screen goes away.
    table.reloadData();
    // The list pops when it is on a navigation stack and is dismissed when it was presented.
    // Otherwise it stays open.
    if (auto* navigation = navigationController()) {
        navigation->popViewController(Animated::Yes);
    } else if (presentingViewController()) {
        dismissViewController(Animated::Yes);
    }
}

}  // namespace platform::ui
