#pragma once
// The base cell of table forms: shows a field's title in the text label and, for read-only,
// option and picker rows, the value (through the field's transformer, or the placeholder while it
// is empty) in the detail label, with a disclosure indicator for options. Subclasses add the
// editor of their kind (text field, switch, picker). The cell reads and writes its value through
// the form controller, which it holds weakly.
//
// The application may fix the look of every form cell's labels: the label appearance runs on a
// form cell's text and detail labels each time they are read, so it holds whatever else sets them.
// Main thread only.

#include <functional>
#include <memory>

#include "Platform/UIKit/Form/FormField.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace platform::ui {

class FormController;

class FormBaseCell : public TableViewCell {
public:
    FormBaseCell();
    explicit FormBaseCell(TableViewCellStyle style);

    std::string className() const override { return "FormBaseCell"; }

    // Runs on every form cell's text and detail label when it is read (none: leave them be).
    static void setLabelAppearance(std::function<void(Label&)> appearance);

    std::shared_ptr<Label> textLabel() override;
    std::shared_ptr<Label> detailTextLabel() override;

    const FormField& field() const { return field_; }
    std::shared_ptr<FormController> formController() const { return controller_.lock(); }
    void setField(FormField field, const std::shared_ptr<FormController>& controller);

    FormValue value() const;
    // Writes the value to the form and shows it; false when the form refused it.
    bool setValue(const FormValue& value);
    FormFieldType type() const { return field_.resolvedType(value()); }

    // Shows the field: title, value, accessory, enabled state and the extra settings.
    virtual void update();
    // The row was tapped.
    virtual void didSelect(TableView& table, FormController& controller);

    void prepareForReuse() override;

private:
    FormField field_;
    std::weak_ptr<FormController> controller_;
};

}  // namespace platform::ui
