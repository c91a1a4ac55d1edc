/*
 * Merges a field with its extra settings, builds a title from a key, turns a JSON value into plain
 * text and settles a field's kind of entry. displayValue uses the field's own transformer and
 * otherwise falls back to plainText. resolvedType checks its inputs in a fixed order. An explicit
 * type beats options, options beat a Boolean value, and a Boolean beats the key-less action rule.
 */
#include "Platform/UIKit/Form/FormField.hpp"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

namespace platform::ui {

// A setting of `extra` wins only when it is present. An empty key or action, an empty optional, an
// empty function or an expired delegate leaves the field's own, so extra settings can never clear
// a setting. `enabled` is tested for presence, not truth, so an extra `enabled` of false still
// overrides a true one.
FormField FormField::mergedWith(const FormField& extra) const {
    FormField merged = *this;
    if (!extra.key.empty()) merged.key = extra.key;
    if (extra.title) merged.title = extra.title;
    if (extra.type) merged.type = extra.type;
    if (extra.header) merged.header = extra.header;
    if (extra.options) merged.options = extra.options;
    if (extra.valueTransformer) merged.valueTransformer = extra.valueTransformer;
    if (extra.cellClass) merged.cellClass = extra.cellClass;
    if (!extra.action.empty()) merged.action = extra.action;
    if (extra.actionHandler) merged.actionHandler = extra.actionHandler;
    if (extra.placeholder) merged.placeholder = extra.placeholder;
    if (extra.enabled) merged.enabled = extra.enabled;
    if (extra.cellBackgroundColor) merged.cellBackgroundColor = extra.cellBackgroundColor;
    if (extra.textLabelAlignment) merged.textLabelAlignment = extra.textLabelAlignment;
    if (!extra.textFieldDelegate.expired()) merged.textFieldDelegate = extra.textFieldDelegate;
    return merged;
}

// Each capital after the first character gets a space before it, so "wifiOnly" gives "Wifi Only"
// and "userID" gives "User I D". An empty key gives an empty title.
std::string titleFromKey(const std::string& key) {
    std::string title;
    for (std::size_t index = 0; index < key.size(); ++index) {
        char character = key[index];
        bool upper = std::isupper(static_cast<unsigned char>(character)) != 0;
        if (index > 0 && upper) title.push_back(' ');
        title.push_back(index == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(character))) : character);
    }
    return title;
}

std::string plainText(const FormValue& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "YES" : "NO";
    if (value.is_number_integer()) return fmt::format("{}", value.get<long long>());
    if (value.is_number_unsigned()) return fmt::format("{}", value.get<unsigned long long>());
    if (value.is_number_float()) {
        double number = value.get<double>();
        // A whole float under 1e15 prints without a fraction, so 3.0 gives "3". The bound keeps
        // the cast inside long long. 2.5, NaN or 1e20 go to fmt's shortest form instead.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15) {
            return fmt::format("{}", static_cast<long long>(number));
        }
        return fmt::format("{}", number);
    }
    // Null, arrays and objects all show as "".
    return "";
}

std::string FormField::displayTitle() const { return title ? *title : titleFromKey(key); }

FormFieldType FormField::resolvedType(const FormValue& value) const {
    if (type) return *type;
    if (options && !options->empty()) return FormFieldType::Option;
    if (value.is_boolean()) return FormFieldType::Switch;
    // Only a key-less field becomes an Action this way. A keyed field with an action still
    // resolves to Text unless its type says otherwise.
    if (key.empty() && (!action.empty() || actionHandler)) return FormFieldType::Action;
    return FormFieldType::Text;
}

std::string FormField::displayValue(const FormValue& value) const {
    if (valueTransformer) return valueTransformer(value);
    return plainText(value);
}

}  // namespace platform::ui
