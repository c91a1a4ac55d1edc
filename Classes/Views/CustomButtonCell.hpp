#pragma once
// The button row of a table form (the developer settings' "saveSettings" row): the form's base
// cell, whose title and selection come from the field, plus `buttonAction`, which runs the
// field's action handler with the cell, and a button slot that nothing fills. Main thread only.

#include <memory>
#include <string>

#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Form/FormBaseCell.hpp"

namespace nqv {

class CustomButtonCell : public platform::ui::FormBaseCell {
public:
    std::string className() const override { return "CustomButtonCell"; }

    // Runs the field's action handler with this cell, if the field has one.
    void buttonAction();

    const std::shared_ptr<platform::ui::Button>& cellButton() const { return cellButton_; }
    void setCellButton(std::shared_ptr<platform::ui::Button> button) { cellButton_ = std::move(button); }

private:
    std::shared_ptr<platform::ui::Button> cellButton_;
};

}  // namespace nqv
