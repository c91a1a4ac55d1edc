#pragma once
// The verification form: an e-mail address (optional) and the PIN the service sent. Both start
// unset. Main thread only.

#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/Form/Form.hpp"

namespace nqv {

class VerificationForm : public platform::ui::Form {
public:
    VerificationForm() {
        registerProperty("email", email);
        registerProperty("verificationCode", verificationCode);
    }

    platform::Property<std::string> email{std::string()};
    platform::Property<std::string> verificationCode{std::string()};

    std::vector<platform::ui::FormField> fields() override {
        using platform::ui::FormFieldType;
        return {{.key = "email", .title = platform::localizedString("Email"), .type = FormFieldType::Email},
                {.key = "verificationCode", .title = platform::localizedString("PIN"), .type = FormFieldType::Text}};
    }
};

// The new-PIN form: the address to send the new PIN to, typed twice. Main thread only.
class GetNewVerificationPINForm : public platform::ui::Form {
public:
    GetNewVerificationPINForm() {
        registerProperty("email", email);
        registerProperty("confirmEmail", confirmEmail);
    }

    platform::Property<std::string> email{std::string()};
    platform::Property<std::string> confirmEmail{std::string()};

    std::vector<platform::ui::FormField> fields() override {
        using platform::ui::FormFieldType;
        return {{.key = "email", .title = platform::localizedString("Email"), .type = FormFieldType::Email},
                {.key = "confirmEmail", .title = platform::localizedString("Confirm Email"), .type = FormFieldType::Text}};
    }
};

}  // namespace nqv
