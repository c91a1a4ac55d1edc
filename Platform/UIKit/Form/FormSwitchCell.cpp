/*
 * A form cell whose accessory view is a switch. The switch's value-changed action and a tap on the
 * row both write the switch's state as the cell's Boolean value, and update sets the switch from
 * that value.
 */
#include "Platform/UIKit/Form/FormSwitchCell.hpp"

#include "Platform/UIKit/ControlEvents.hpp"

namespace platform::ui {

FormSwitchCell::FormSwitchCell() : FormBaseCell(TableViewCellStyle::Default), switch_(std::make_shared<Switch>()) {
    setAccessoryView(switch_);
    ViewLink self = link();
    // The action reaches the cell through its link and is skipped once the link yields null.
    addControlAction(*switch_, ControlEvent::kValueChanged, [self](Control& control) {
        auto* cell = static_cast<FormSwitchCell*>(self.get());
        if (cell) cell->setValue(static_cast<Switch&>(control).isOn());
    });
}

void FormSwitchCell::update() {
    FormBaseCell::update();
    FormValue current = value();
    // A Boolean sets the switch directly and a number turns it on when non-zero. Strings and null
    // leave it off.
    switch_->setOn(current.is_boolean() ? current.get<bool>() : (current.is_number() && current.get<double>() != 0));
    switch_->setEnabled(field().enabled.value_or(true));
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void FormSwitchCell::didSelect(TableView&, FormController&) {
    // A disabled switch also makes a tap on the row do nothing.
    if (!switch_->isEnabled()) return;
    switch_->setOn(!switch_->isOn());
    setValue(switch_->isOn());
}

}  // namespace platform::ui
