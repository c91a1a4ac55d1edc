/*
 * Builds the rows of the profile form. Which optional rows appear depends on the configuration and
 * the device kind, both read on each call to fields. The seven properties are registered under the
 * same keys the rows use. The form makes itself the postal-code row's text delegate through a
 * shared pointer to itself.
 */
#include "Classes/ViewControllers/Settings/ProfileForm.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Platform/Foundation/StringTable.hpp"

namespace nqv {

using platform::ui::FormField;
using platform::ui::FormFieldType;

ProfileForm::ProfileForm() {
    registerProperty("username", username);
    registerProperty("email", email);
    registerProperty("confirmEmail", confirmEmail);
    registerProperty("newsletterOptIn", newsletterOptIn);
    registerProperty("city", city);
    registerProperty("mobilePhone", mobilePhone);
    registerProperty("zipcode", zipcode);
}

std::vector<FormField> ProfileForm::fields() {
    using platform::localizedString;
    std::vector<FormField> list;
    list.push_back({.key = "username", .title = localizedString("NQV QX ID"), .type = FormFieldType::Text, .header = ""});
    list.push_back({.key = "email", .title = localizedString("Email"), .type = FormFieldType::Email, .header = ""});
    list.push_back({.key = "confirmEmail", .title = localizedString("Confirm Email"), .type = FormFieldType::Email});
    list.push_back({.key = "newsletterOptIn", .title = localizedString("NQV QX Newsletter"), .type = FormFieldType::Switch});
    if (AppConfiguration::collectsCityForRegistration()) {
        list.push_back({.key = "city", .title = localizedString("City"), .type = FormFieldType::Text});
    }
    if (AppConfiguration::collectsPhoneForRegistration()) {
        list.push_back({.key = "mobilePhone", .title = localizedString("Mobile Phone"), .type = FormFieldType::Phone});
    }
    if (AppConfiguration::collectsZipCodeForRegistration()) {
        list.push_back({.key = "zipcode", .title = localizedString("Zip Code"), .type = FormFieldType::Text});
    }
    if (PlatformUtilities::isTablet()) {
        // The save row exists only on a tablet. On a phone the screen's Done button saves instead.
        list.push_back({.title = localizedString("Save Changes"), .type = FormFieldType::Action, .header = " ", .action = "saveAction"});
    }
    list.push_back({.title = localizedString("Sign Out"), .type = FormFieldType::Action, .header = " ", .action = "signOutAction"});
    return list;
}

// Only the postal-code row gets extra settings. shared_from_this requires the form to be owned by
// a shared_ptr already, as it is when the view model creates it. On a form not owned that way it
// throws std::bad_weak_ptr (C++17).
std::optional<FormField> ProfileForm::extraSettingsForField(const std::string& key) {
    if (key != "zipcode") return std::nullopt;
    FormField extra;
    extra.textFieldDelegate = std::static_pointer_cast<platform::ui::TextFieldDelegate>(shared_from_this());
    return extra;
}

bool ProfileForm::shouldChangeCharacters(platform::ui::TextField&, platform::ui::TextRange, const std::string& replacement) {
    // Only the replacement text is checked, not the range or the current text. A deletion (empty
    // replacement) always passes, "12345-6789" passes, and "12 345" is refused whole.
    return replacement.find_first_not_of("0123456789-") == std::string::npos;
}

}  // namespace nqv
