/*
 * Builds the registration form's rows and their per-row settings. The constructor registers each
 * property under a key, fields() lists the rows in display order, and extraSettingsForField locks
 * the country row and attaches the postal-code digit filter. The keys in fields() and
 * extraSettingsForField repeat the names registered in the constructor, so renaming one means
 * renaming it in all three places.
 */
#include "Classes/ViewControllers/UserProfile/RegistrationForm.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Platform/Foundation/StringTable.hpp"

namespace nqv {

using platform::ui::FormField;
using platform::ui::FormFieldType;

// Every property is registered, including city, country, phone and postal code, whether or not the
// region's configuration shows their rows.
RegistrationForm::RegistrationForm() {
    registerProperty("username", username);
    registerProperty("email", email);
    registerProperty("confirmEmail", confirmEmail);
    registerProperty("newsletterOptIn", newsletterOptIn);
    registerProperty("city", city);
    registerProperty("country", country);
    registerProperty("mobilePhone", mobilePhone);
    registerProperty("zipcode", zipcode);
    registerProperty("agreeToTerms", agreeToTerms);
}

std::vector<FormField> RegistrationForm::fields() {
    using platform::localizedString;
    std::vector<FormField> list;
    list.push_back({.key = "username", .title = localizedString("QX ID"), .type = FormFieldType::Text});
    // The e-mail row is given a header of a single space rather than no header.
    list.push_back({.key = "email", .title = localizedString("Email"), .type = FormFieldType::Email, .header = " "});
    list.push_back({.key = "confirmEmail", .title = localizedString("Confirm Email"), .type = FormFieldType::Email});
    list.push_back({.key = "newsletterOptIn", .title = localizedString("NQV QX Newsletter"), .type = FormFieldType::Switch});
    // Each optional row is decided afresh on every call. For example, with only the phone
    // collected, the list runs QX ID, Email, Confirm Email, Newsletter, Mobile Phone, Agree to
    // Terms.
    if (AppConfiguration::collectsCityForRegistration()) {
        list.push_back({.key = "city", .title = localizedString("City"), .type = FormFieldType::Text});
    }
    if (AppConfiguration::collectsCountryForRegistration()) {
        list.push_back({.key = "country", .title = localizedString("Country"), .type = FormFieldType::Text});
    }
    if (AppConfiguration::collectsPhoneForRegistration()) {
        list.push_back({.key = "mobilePhone", .title = localizedString("Mobile Phone"), .type = FormFieldType::Phone});
    }
    if (AppConfiguration::collectsZipCodeForRegistration()) {
        list.push_back({.key = "zipcode", .title = localizedString("Zip Code"), .type = FormFieldType::Text});
    }
    list.push_back({.key = "agreeToTerms", .title = localizedString("Agree to Terms"), .type = FormFieldType::Switch});
    return list;
}

std::optional<FormField> RegistrationForm::extraSettingsForField(const std::string& key) {
    // The country row is shown but cannot be edited here; its value is written by
    // RegistrationViewModel::setSelectedCountry.
    if (key == "country") return FormField{.enabled = false};
    if (key == "zipcode") {
        FormField extra;
        // shared_from_this needs the form to be owned by a shared_ptr by this point;
        // RegistrationViewModel creates it with make_shared.
        extra.textFieldDelegate = std::static_pointer_cast<platform::ui::TextFieldDelegate>(shared_from_this());
        return extra;
    }
    return std::nullopt;
}

bool RegistrationForm::shouldChangeCharacters(platform::ui::TextField&, platform::ui::TextRange, const std::string& replacement) {
    // An empty replacement, such as a deletion, contains no non-digit and is allowed. "0421" is
    // accepted and "12a" is refused. Only ASCII digits pass.
    return replacement.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace nqv
