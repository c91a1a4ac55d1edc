#pragma once
// A form row with an on/off switch bound to a Boolean value: flipping the switch writes the value.
// Main thread only.

#include <memory>

#include "Platform/UIKit/Form/FormBaseCell.hpp"
#include "Platform/UIKit/Switch.hpp"

namespace platform::ui {

class FormSwitchCell : public FormBaseCell {
public:
    FormSwitchCell();

    std::string className() const override { return "FormSwitchCell"; }

    Switch& switchControl() { return *switch_; }
    void update() override;
    // A tap anywhere on the row flips the switch, as a tap on the switch does.
    void didSelect(TableView& table, FormController& controller) override;

private:
    std::shared_ptr<Switch> switch_;
};

}  // namespace platform::ui
