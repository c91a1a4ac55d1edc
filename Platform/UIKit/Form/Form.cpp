/*
 * Routes reads and writes of form values by key through accessor pairs, which each
 * registerProperty overload builds around a Property. The getter wraps the property's current
 * value in a FormValue. The setter converts an incoming FormValue to the property's type, or
 * returns false on a mismatch. The lambdas hold the property by reference, so each registered
 * property must outlive the form's use of its key.
 */
#include "Platform/UIKit/Form/Form.hpp"

#include "Platform/Foundation/SystemLog.hpp"

namespace platform::ui {

FormValue Form::valueForKey(const std::string& key) const {
    auto found = accessors_.find(key);
    // An unknown key reads as a null FormValue.
    return found == accessors_.end() ? FormValue() : found->second.get();
}

bool Form::setValueForKey(const std::string& key, const FormValue& value) {
    auto found = accessors_.find(key);
    // An unknown key is refused without a log; only a type mismatch is logged.
    if (found == accessors_.end()) return false;
    if (found->second.set(value)) return true;
    logFormat(LogLevel::Warning, "The form refused a value of the wrong type for \"{}\"", key);
    return false;
}

void Form::registerProperty(const std::string& key, Property<std::string>& property) {
    accessors_[key] = {[&property] { return FormValue(property.value()); },
                       [&property](const FormValue& value) {
                           // Null clears a string property to the empty string rather than being
                           // refused.
                           if (value.is_null()) {
                               property.set("");
                               return true;
                           }
                           if (!value.is_string()) return false;
                           property.set(value.get<std::string>());
                           return true;
                       }};
}

void Form::registerProperty(const std::string& key, Property<bool>& property) {
    accessors_[key] = {[&property] { return FormValue(property.value()); },
                       [&property](const FormValue& value) {
                           if (value.is_boolean()) {
                               property.set(value.get<bool>());
                               return true;
                           }
                           if (value.is_number()) {
                               // A number maps to true when nonzero: 0.5 gives true and 0 gives
                               // false.
                               property.set(value.get<double>() != 0);
                               return true;
                           }
                           return false;
                       }};
}

void Form::registerProperty(const std::string& key, Property<long>& property) {
    accessors_[key] = {[&property] { return FormValue(property.value()); },
                       [&property](const FormValue& value) {
                           if (!value.is_number()) return false;
                           // A floating value is truncated toward zero: 2.9 gives 2 and −2.9 gives
                           // −2.
                           property.set(value.is_number_float() ? static_cast<long>(value.get<double>()) : value.get<long>());
                           return true;
                       }};
}

void Form::registerProperty(const std::string& key, Property<double>& property) {
    accessors_[key] = {[&property] { return FormValue(property.value()); },
                       [&property](const FormValue& value) {
                           if (!value.is_number()) return false;
                           property.set(value.get<double>());
                           return true;
                       }};
}

}  // namespace platform::ui
