#pragma once
// The profile form: display name ("NQV QX ID"), the e-mail address twice, the newsletter switch,
// the fields the region collects (city, mobile phone, postal code), "Save Changes" on a tablet and
// "Sign Out". The collected rows and the device kind are read each time the fields are asked for.
// The form is also the postal-code row's text delegate: only digits and "-" may be typed there.
// Main thread only.

#include <memory>

#include "Platform/UIKit/Form/Form.hpp"
#include "Platform/UIKit/TextField.hpp"

namespace nqv {

class ProfileForm : public platform::ui::Form,
                    public platform::ui::TextFieldDelegate,
                    public std::enable_shared_from_this<ProfileForm> {
public:
    ProfileForm();

    platform::Property<std::string> username{std::string()};
    platform::Property<std::string> email{std::string()};
    platform::Property<std::string> confirmEmail{std::string()};
    platform::Property<bool> newsletterOptIn{false};
    platform::Property<std::string> city{std::string()};
    platform::Property<std::string> mobilePhone{std::string()};
    platform::Property<std::string> zipcode{std::string()};

    std::vector<platform::ui::FormField> fields() override;
    std::optional<platform::ui::FormField> extraSettingsForField(const std::string& key) override;
    // Exact, case-sensitive.
    bool emailsEqual() const { return email.value() == confirmEmail.value(); }

    // The postal-code filter: a change holding anything but digits and "-" is refused whole.
    bool shouldChangeCharacters(platform::ui::TextField&, platform::ui::TextRange, const std::string& replacement) override;
};

}  // namespace nqv
