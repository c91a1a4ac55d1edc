#pragma once
// The registration form: QX ID, the e-mail address twice, the newsletter switch, the fields the
// region's configuration collects (city, country, mobile phone, postal code) and the terms. The
// rows a region collects are read from the configuration each time the fields are asked for. The
// form is also the postal-code row's text delegate: only digits may be typed or pasted there.
// Main thread only.

#include <memory>

#include "Platform/UIKit/Form/Form.hpp"
#include "Platform/UIKit/TextField.hpp"

namespace nqv {

class RegistrationForm : public platform::ui::Form,
                         public platform::ui::TextFieldDelegate,
                         public std::enable_shared_from_this<RegistrationForm> {
public:
    RegistrationForm();

    platform::Property<std::string> username{std::string()};
    platform::Property<std::string> email{std::string()};
    platform::Property<std::string> confirmEmail{std::string()};
    platform::Property<bool> newsletterOptIn{false};
    platform::Property<std::string> city{std::string()};
    // The selected country's name; not editable.
    platform::Property<std::string> country{std::string()};
    platform::Property<std::string> mobilePhone{std::string()};
    platform::Property<std::string> zipcode{std::string()};
    platform::Property<bool> agreeToTerms{false};

    std::vector<platform::ui::FormField> fields() override;
    std::optional<platform::ui::FormField> extraSettingsForField(const std::string& key) override;
    // Exact, case-sensitive.
    bool emailsEqual() const { return email.value() == confirmEmail.value(); }

    // The postal-code filter: a change holding anything but digits is refused whole.
    bool shouldChangeCharacters(platform::ui::TextField&, platform::ui::TextRange, const std::string& replacement) override;
};

}  // namespace nqv
