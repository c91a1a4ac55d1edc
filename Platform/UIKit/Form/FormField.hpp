#pragma once
// One row of a table form: which value of the form it edits (its key), its title, the kind of
// entry, the header that starts a new section with it, its options and how a value is shown, the
// cell class that shows it, and the action a tap sends up the responder chain. The same structure
// carries a form's extra settings for a field (its "<key>Field" answers): merging puts every
// setting the extra settings give over the field's. Values are JSON values (text, Boolean, number
// or null). Plain value; main thread only like its users.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/TextField.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace platform::ui {

class FormBaseCell;

using FormValue = nlohmann::json;

enum class FormFieldType {
    Text,          // one line of text, default keyboard, sentence capitals
    Email,         // e-mail keyboard, no capitals or correction
    Phone,         // phone keypad, no capitals or correction
    Switch,        // an on/off switch bound to a Boolean
    Option,        // the options in a list pushed over the form; the pick becomes the value
    OptionPicker,  // the options on a picker wheel under the form
    Label,         // the title alone
    Action,        // the title, tappable: sends the field's action
    ReadOnly,      // the title and the value, not editable
};

struct FormField {
    std::string key{};
    std::optional<std::string> title{};
    std::optional<FormFieldType> type{};
    // A field with a header (even an empty one) begins a new section titled with it.
    std::optional<std::string> header{};
    std::optional<std::vector<FormValue>> options{};
    // How a value (the current one, or an option) is shown; none: its plain text.
    std::function<std::string(const FormValue&)> valueTransformer{};
    std::optional<ViewClass> cellClass{};
    // The action sent up the responder chain from the form's table view when the row is tapped.
    std::string action{};
    // Called with the cell when the row's action runs (before the action is sent).
    std::function<void(FormBaseCell&)> actionHandler{};
    std::optional<std::string> placeholder{};
    // Extra settings of the row's cell.
    std::optional<bool> enabled{};
    std::optional<Color> cellBackgroundColor{};
    std::optional<TextAlignment> textLabelAlignment{};
    // The delegate of the row's text field (held weakly).
    std::weak_ptr<TextFieldDelegate> textFieldDelegate{};

    // The field with every setting that `extra` gives put over its own.
    FormField mergedWith(const FormField& extra) const;
    // The title, or one made from the key: a word at each capital, the first letter capitalised
    // ("cellularPlaybackWarning" gives "Cellular Playback Warning").
    std::string displayTitle() const;
    // The kind of entry, or the one the value and settings imply: options give Option, a Boolean
    // value Switch, an action without a key Action, anything else Text.
    FormFieldType resolvedType(const FormValue& value) const;
    // How a value shows in the row.
    std::string displayValue(const FormValue& value) const;
};

// "wifiOnly" -> "Wifi Only".
std::string titleFromKey(const std::string& key);
// A value's plain text: a string as it is, a Boolean as "YES"/"NO", a number in its shortest
// form, null as "".
std::string plainText(const FormValue& value);

}  // namespace platform::ui
