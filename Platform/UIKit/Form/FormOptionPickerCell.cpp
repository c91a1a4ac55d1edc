/*
 * A form cell that owns one picker wheel and lays it over the bottom of the window, or over the
 * root view when the cell has no window. showPicker refills the wheel's titles and selection from
 * the field's options and the current value each time it is shown. The wheel's callback writes the
 * picked option as the cell's value. The wheel counts as shown while it has a superview, and
 * didSelect toggles it on that.
 */
#include "Platform/UIKit/Form/FormOptionPickerCell.hpp"

#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {

FormOptionPickerCell::FormOptionPickerCell() {
    // The callback reaches the cell through its link rather than holding it, and does nothing once
    // the link yields null.
    ViewLink self = link();
    picker_ = std::make_shared<FormPickerView>([self](long row) {
        auto* cell = static_cast<FormOptionPickerCell*>(self.get());
        if (!cell) return;
        const auto& options = cell->field().options;
        // Rejects a row that is out of range for the options as they are now.
        if (!options || row < 0 || row >= static_cast<long>(options->size())) return;
        cell->setValue((*options)[static_cast<std::size_t>(row)]);
    });
}

// The wheel sits in the window's hierarchy, not the cell's, so it must be removed here or it would
// stay on screen after the cell is gone.
FormOptionPickerCell::~FormOptionPickerCell() {
    if (picker_) picker_->removeFromSuperview();
}

void FormOptionPickerCell::showPicker() {
    View* root = window() ? static_cast<View*>(window()) : rootView();
    const auto& options = field().options;
    std::vector<std::string> titles;
    long selected = -1;
    FormValue current = value();
    if (options) {
        for (std::size_t index = 0; index < options->size(); ++index) {
            titles.push_back(field().displayValue((*options)[index]));
            // When several options equal the value, the last one is selected. No match leaves -1,
            // so no row is selected.
            if ((*options)[index] == current) selected = static_cast<long>(index);
        }
    }
    picker_->setTitles(std::move(titles));
    picker_->selectRow(selected);
    Rect area = root->bounds();
    // With root bounds of 320 by 568, the wheel gets the frame (0, 352, 320, 216).
    picker_->setFrame(Rect(area.minX(), area.maxY() - FormPickerView::kHeight, area.width(), FormPickerView::kHeight));
    root->addSubview(picker_);
}

void FormOptionPickerCell::hidePicker() {
    if (picker_) picker_->removeFromSuperview();
}

void FormOptionPickerCell::didSelect(TableView&, FormController&) {
    if (!field().enabled.value_or(true)) return;
    if (pickerView()) {
        hidePicker();
    } else {
        showPicker();
    }
}

void FormOptionPickerCell::prepareForReuse() {
    // Hides the wheel so a reused cell does not leave it showing for another field.
    hidePicker();
    FormBaseCell::prepareForReuse();
}

}  // namespace platform::ui
