#pragma once
// The table-form builder's controller: shows a form in a table. It is the table's data source and
// delegate: the form's fields (with their extra settings merged) become rows, a field with a header
// starts a new section, each row gets the cell its field names or the builder's cell for its kind,
// and a tapped row acts by kind (text rows start editing, option rows push the option list or show
// the picker wheel, action rows run their handler and send their action up the responder chain
// that starts at the table view). Every table-delegate question the controller does not settle
// itself (heights, header views, scrolling) goes to its delegate, the screen.
//
// The controller keeps the table and the form; the delegate is held weakly, and the table holds
// the controller weakly. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Form/Form.hpp"
#include "Platform/UIKit/Form/FormBaseCell.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace platform::ui {

class FormController : public TableViewDataSource, public TableViewDelegate, public std::enable_shared_from_this<FormController> {
public:
    struct Section {
        std::optional<std::string> header;
        std::vector<FormField> fields;
    };

    FormController() = default;
    virtual ~FormController() = default;

    const std::shared_ptr<TableView>& tableView() const { return table_; }
    // Makes the controller the table's data source and delegate.
    void setTableView(std::shared_ptr<TableView> table);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<Form>& form() const { return form_; }
    // Takes the form's fields and reloads the table.
    void setForm(std::shared_ptr<Form> form);
    // Reads the fields again (they may depend on settings) and reloads the table.
    void reloadFields();

    const std::vector<Section>& sections() const { return sections_; }
    std::optional<FormField> fieldForIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForKey(const std::string& key) const;
    // The cell of a visible row by its field's key.
    std::shared_ptr<FormBaseCell> cellForKey(const std::string& key) const;

    FormValue valueForField(const FormField& field) const;
    bool setValueForField(const FormField& field, const FormValue& value);
    // Runs a field's action: its handler with the cell, then its action up the responder chain.
    void performAction(const FormField& field, FormBaseCell& cell);
    // The cell class of a field: its own, else the builder's for its kind.
    ViewClass cellClassForField(const FormField& field) const;

    // Data source.
    long numberOfSectionsInTableView(TableView&) override;
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(TableView&, long section) override;

    // Delegate: the controller's own answers, else the screen's.
    std::optional<double> heightForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(TableView& table, long section) override;
    std::optional<double> heightForFooterInSection(TableView& table, long section) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView& table, long section) override;
    std::shared_ptr<View> viewForFooterInSection(TableView& table, long section) override;
    void willDisplayCell(TableView& table, TableViewCell& cell, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView& view) override;
    void scrollViewWillBeginDragging(ScrollView& view) override;
    void scrollViewDidEndDragging(ScrollView& view, bool decelerate) override;

private:
    std::shared_ptr<TableView> table_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::shared_ptr<Form> form_;
    std::vector<Section> sections_;
};

}  // namespace platform::ui
