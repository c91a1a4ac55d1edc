/*
 * Drives a table view from a Form. reloadFields groups the form's fields into sections, and the
 * data-source methods give each row a form cell of the class its field needs. The cells then read
 * and write values through valueForField and setValueForField. The controller is both data source
 * and delegate, and it passes the delegate calls on to the optional delegate() screen. The
 * controller must already be owned by a shared_ptr before setTableView or any cell is made, since
 * both use shared_from_this.
 */
#include "Platform/UIKit/Form/FormController.hpp"

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Form/FormOptionPickerCell.hpp"
#include "Platform/UIKit/Form/FormSwitchCell.hpp"
#include "Platform/UIKit/Form/FormTextFieldCell.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace platform::ui {

namespace {
constexpr double kRowHeight = 44;
}

void FormController::setTableView(std::shared_ptr<TableView> table) {
    table_ = std::move(table);
    if (!table_) return;
    auto self = shared_from_this();
    // Aliasing shared_ptrs share the controller's ownership while pointing at each base class, so
    // the table keeps the whole controller alive through either pointer.
    table_->setDataSource(std::shared_ptr<TableViewDataSource>(self, static_cast<TableViewDataSource*>(this)));
    table_->setDelegate(std::shared_ptr<TableViewDelegate>(self, static_cast<TableViewDelegate*>(this)));
}

void FormController::setForm(std::shared_ptr<Form> form) {
    form_ = std::move(form);
    reloadFields();
}

void FormController::reloadFields() {
    sections_.clear();
    if (form_) {
        for (FormField field : form_->fields()) {
            if (!field.key.empty()) {
                // Keyed fields take the form's extra settings on top of their own; unkeyed fields
                // are used as given.
                if (auto extra = form_->extraSettingsForField(field.key)) field = field.mergedWith(*extra);
            }
            // A new section starts at the first field and at each field with a header. For
            // example, A, then B with header "X", then C gives [no header: A] and ["X": B, C].
            if (sections_.empty() || field.header) sections_.push_back({field.header, {}});
            sections_.back().fields.push_back(std::move(field));
        }
    }
    if (table_) table_->reloadData();
}

std::optional<FormField> FormController::fieldForIndexPath(const IndexPath& indexPath) const {
    // Out-of-range sections or rows give no field instead of indexing past the vectors.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sections_.size())) return std::nullopt;
    const auto& fields = sections_[static_cast<std::size_t>(indexPath.section)].fields;
    if (indexPath.item < 0 || indexPath.item >= static_cast<long>(fields.size())) return std::nullopt;
    return fields[static_cast<std::size_t>(indexPath.item)];
}

std::optional<IndexPath> FormController::indexPathForKey(const std::string& key) const {
    for (std::size_t section = 0; section < sections_.size(); ++section) {
        const auto& fields = sections_[section].fields;
        for (std::size_t row = 0; row < fields.size(); ++row) {
            // An empty key never matches, so unkeyed rows cannot be found by key.
            if (!key.empty() && fields[row].key == key) return IndexPath{static_cast<long>(section), static_cast<long>(row)};
        }
    }
    return std::nullopt;
}

std::shared_ptr<FormBaseCell> FormController::cellForKey(const std::string& key) const {
    auto indexPath = indexPathForKey(key);
    if (!indexPath || !table_) return nullptr;
    return std::dynamic_pointer_cast<FormBaseCell>(table_->cellForRowAtIndexPath(*indexPath));
}

FormValue FormController::valueForField(const FormField& field) const {
    // Fields without a key read as null and cannot be written.
    if (!form_ || field.key.empty()) return FormValue();
    return form_->valueForKey(field.key);
}

bool FormController::setValueForField(const FormField& field, const FormValue& value) {
    if (!form_ || field.key.empty()) return false;
    return form_->setValueForKey(field.key, value);
}

void FormController::performAction(const FormField& field, FormBaseCell& cell) {
    if (field.actionHandler) field.actionHandler(cell);
    // The handler runs before the named action is sent, and both run when a field has both.
    if (!field.action.empty() && table_) ViewController::sendAction(field.action, *table_);
}

ViewClass FormController::cellClassForField(const FormField& field) const {
    // An explicit valid cell class wins. Otherwise the class follows the type resolved from the
    // current value, so a new value can change the class the next time the row's cell is made.
    if (field.cellClass && field.cellClass->isValid()) return *field.cellClass;
    switch (field.resolvedType(valueForField(field))) {
        case FormFieldType::Text:
        case FormFieldType::Email:
        case FormFieldType::Phone: return ViewClass::of<FormTextFieldCell>();
        case FormFieldType::Switch: return ViewClass::of<FormSwitchCell>();
        case FormFieldType::OptionPicker: return ViewClass::of<FormOptionPickerCell>();
        default: return ViewClass::of<FormBaseCell>();
    }
}

// ---- Data source ----------------------------------------------------------------------------

long FormController::numberOfSectionsInTableView(TableView&) { return static_cast<long>(sections_.size()); }

long FormController::numberOfRowsInSection(TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(sections_.size())) return 0;
    return static_cast<long>(sections_[static_cast<std::size_t>(section)].fields.size());
}

std::shared_ptr<TableViewCell> FormController::cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    auto field = fieldForIndexPath(indexPath);
    if (!field) return nullptr;
    ViewClass cellClass = cellClassForField(*field);
    auto cell = table.dequeueReusableCell(cellClass.name());
    // The first dequeue of a class not yet registered fails. Registering it under its own name and
    // dequeuing again makes the cell.
    if (!cell) {
        table.registerClass(cellClass, cellClass.name());
        cell = table.dequeueReusableCell(cellClass.name());
    }
    auto formCell = std::dynamic_pointer_cast<FormBaseCell>(cell);
    // A custom class that is not a FormBaseCell is logged and returned as is, without a field.
    if (!formCell) {
        logFormat(LogLevel::Error, "The form cell class {} is not a form cell", cellClass.name());
        return cell;
    }
    formCell->setField(*field, shared_from_this());
    return formCell;
}

std::optional<std::string> FormController::titleForHeaderInSection(TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(sections_.size())) return std::nullopt;
    return sections_[static_cast<std::size_t>(section)].header;
}

// ---- Delegate -------------------------------------------------------------------------------

std::optional<double> FormController::heightForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    // The screen's row height wins when it gives one; otherwise rows are 44 points.
    if (auto screen = delegate()) {
        if (auto height = screen->heightForRowAtIndexPath(table, indexPath)) return height;
    }
    return kRowHeight;
}

std::optional<double> FormController::heightForHeaderInSection(TableView& table, long section) {
    auto screen = delegate();
    return screen ? screen->heightForHeaderInSection(table, section) : std::nullopt;
}

std::optional<double> FormController::heightForFooterInSection(TableView& table, long section) {
    auto screen = delegate();
    return screen ? screen->heightForFooterInSection(table, section) : std::nullopt;
}

std::shared_ptr<View> FormController::viewForHeaderInSection(TableView& table, long section) {
    auto screen = delegate();
    return screen ? screen->viewForHeaderInSection(table, section) : nullptr;
}

std::shared_ptr<View> FormController::viewForFooterInSection(TableView& table, long section) {
    auto screen = delegate();
    return screen ? screen->viewForFooterInSection(table, section) : nullptr;
}

void FormController::willDisplayCell(TableView& table, TableViewCell& cell, const IndexPath& indexPath) {
    if (auto screen = delegate()) screen->willDisplayCell(table, cell, indexPath);
}

void FormController::didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    // Keeps the controller alive for the whole method, since the cell's action or the screen may
    // drop the last other reference.
    auto self = shared_from_this();
    auto cell = std::dynamic_pointer_cast<FormBaseCell>(table.cellForRowAtIndexPath(indexPath));
    // A picker wheel another row shows goes away.
    for (const auto& visible : table.visibleCells()) {
        if (auto picker = std::dynamic_pointer_cast<FormOptionPickerCell>(visible); picker && picker != cell) picker->hidePicker();
    }
    table.deselectRow(indexPath, Animated::Yes);
    // The cell handles the tap before the screen hears of it, and only after other pickers are
    // hidden and the row is deselected.
    if (cell) cell->didSelect(table, *this);
    if (auto screen = delegate()) screen->didSelectRowAtIndexPath(table, indexPath);
}

void FormController::scrollViewDidScroll(ScrollView& view) {
    if (auto screen = delegate()) screen->scrollViewDidScroll(view);
}

void FormController::scrollViewWillBeginDragging(ScrollView& view) {
    if (auto screen = delegate()) screen->scrollViewWillBeginDragging(view);
}

void FormController::scrollViewDidEndDragging(ScrollView& view, bool decelerate) {
    if (auto screen = delegate()) screen->scrollViewDidEndDragging(view, decelerate);
}

}  // namespace platform::ui
