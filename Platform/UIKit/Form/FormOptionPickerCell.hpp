#pragma once
// A form row whose options are offered on a picker wheel: tapping the row shows the wheel along
// the bottom of the window with the current value selected; turning it to an option makes that
// option the value. Tapping the row again, or another row, puts the wheel away. Main thread only.

#include <memory>

#include "Platform/UIKit/Form/FormBaseCell.hpp"
#include "Platform/UIKit/Form/FormPickerView.hpp"

namespace platform::ui {

class FormOptionPickerCell : public FormBaseCell {
public:
    FormOptionPickerCell();
    ~FormOptionPickerCell() override;

    std::string className() const override { return "FormOptionPickerCell"; }

    // The wheel while it is shown.
    FormPickerView* pickerView() const { return picker_ && picker_->superview() ? picker_.get() : nullptr; }
    void showPicker();
    void hidePicker();

    void didSelect(TableView& table, FormController& controller) override;
    void prepareForReuse() override;

private:
    std::shared_ptr<FormPickerView> picker_;
};

}  // namespace platform::ui
