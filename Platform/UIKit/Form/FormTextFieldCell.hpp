#pragma once
// A form row that edits text: the title on the left, a text field on the right. The keyboard
// follows the kind of entry (e-mail keyboard for Email, phone keypad for Phone), as do
// capitalisation and correction. Every change typed is written to the form at once (a row no
// property backs keeps nothing). The field's text-field delegate, if any, vets every keystroke.
// Main thread only.

#include <memory>

#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Form/FormBaseCell.hpp"
#include "Platform/UIKit/TextField.hpp"

namespace platform::ui {

enum class TextAutocapitalization { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TextAutocorrection { Default = 0, No = 1, Yes = 2 };

class FormTextFieldCell : public FormBaseCell {
public:
    FormTextFieldCell();

    std::string className() const override { return "FormTextFieldCell"; }

    TextField& textField() { return *textField_; }
    TextAutocapitalization autocapitalization() const { return autocapitalization_; }
    TextAutocorrection autocorrection() const { return autocorrection_; }

    void update() override;
    void didSelect(TableView& table, FormController& controller) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<TextField> textField_;
    Subscription textChanges_;
    TextAutocapitalization autocapitalization_ = TextAutocapitalization::Sentences;
    TextAutocorrection autocorrection_ = TextAutocorrection::Default;
    bool updating_ = false;
};

}  // namespace platform::ui
