/*
 * A form cell with a right-aligned text field after its title. update copies the field's settings
 * and value into the text field and picks keyboard, capitalisation and correction by the resolved
 * kind. A subscription to the text signal writes each typed change to the form controller.
 * updating_ is raised during update so the text set there is not written back as an edit.
 */
#include "Platform/UIKit/Form/FormTextFieldCell.hpp"

#include <algorithm>

#include "Platform/UIKit/Form/FormController.hpp"

namespace platform::ui {

FormTextFieldCell::FormTextFieldCell() : FormBaseCell(TableViewCellStyle::Default), textField_(std::make_shared<TextField>()) {
    textField_->setTextAlignment(TextAlignment::Right);
    contentView().addSubview(textField_);
    ViewLink self = link();
    // Typed text goes to the form as it changes (the first value is the text as it is now).
    textChanges_ = textField_->textSignal().skip(1).subscribe([self](const std::string& text) {
        auto* cell = static_cast<FormTextFieldCell*>(self.get());
        // Text set by update() itself is not a user edit and is not written back.
        if (!cell || cell->updating_) return;
        auto controller = cell->formController();
        if (controller) controller->setValueForField(cell->field(), text);
    });
}

void FormTextFieldCell::update() {
    updating_ = true;
    FormBaseCell::update();
    const FormField& current = field();
    // resolvedType never infers Email or Phone, so those keyboards appear only for a field whose
    // type says so.
    FormFieldType kind = current.resolvedType(value());
    switch (kind) {
        case FormFieldType::Email:
            textField_->setKeyboardType(KeyboardType::EmailAddress);
            autocapitalization_ = TextAutocapitalization::None;
            autocorrection_ = TextAutocorrection::No;
            break;
        case FormFieldType::Phone:
            textField_->setKeyboardType(KeyboardType::PhonePad);
            autocapitalization_ = TextAutocapitalization::None;
            autocorrection_ = TextAutocorrection::No;
            break;
        default:
            textField_->setKeyboardType(KeyboardType::Default);
            autocapitalization_ = TextAutocapitalization::Sentences;
            autocorrection_ = TextAutocorrection::Default;
            break;
    }
    FormValue shown = value();
    // A null value shows as an empty field, so the placeholder is visible.
    textField_->setText(shown.is_null() ? "" : plainText(shown));
    textField_->setPlaceholder(current.placeholder.value_or(""));
    textField_->setEnabled(current.enabled.value_or(true));
    // An expired or absent delegate sets null, which clears a delegate left over from the cell's
    // previous field.
    textField_->setDelegate(current.textFieldDelegate.lock());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    updating_ = false;
}

void FormTextFieldCell::didSelect(TableView&, FormController&) {
    if (textField_->isEnabled()) textField_->becomeFirstResponder();
}

void FormTextFieldCell::layoutSubviews() {
    FormBaseCell::layoutSubviews();
    Rect content = contentView().bounds();
    double titleWidth = 0;
    if (auto title = textLabel()) {
        // The title takes its natural width, capped at half the content. In a 300-wide content
        // view, a 200-wide title gets 150, and the text field then starts at kTextMargin + 160.
        titleWidth = std::min(content.width() / 2, title->intrinsicContentSize().width);
        title->setFrame(Rect(kTextMargin, content.minY(), titleWidth, content.height()));
    }
    double left = kTextMargin + titleWidth + 10;
    // The width is floored at zero so a long title never gives the text field a negative width.
    textField_->setFrame(Rect(left, content.minY(), std::max(0.0, content.maxX() - kTextMargin - left), content.height()));
}

}  // namespace platform::ui
