#pragma once
// The list an option row pushes: the field's options as rows (shown through its transformer), the
// current value checked. Picking a row writes that option to the form and goes back. The form
// controller is held weakly. Main thread only.

#include <memory>

#include "Platform/UIKit/Form/FormField.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace platform::ui {

class FormController;

class FormOptionListViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    FormOptionListViewController(FormField field, const std::shared_ptr<FormController>& controller);

    std::string className() const override { return "FormOptionListViewController"; }

    TableView& tableView() { return *table_; }

    void loadView() override;
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) override;

private:
    FormField field_;
    std::weak_ptr<FormController> controller_;
    std::shared_ptr<TableView> table_;
};

}  // namespace platform::ui
