#pragma once
// The checks the registration and profile forms apply before a form may be submitted: e-mail
// address, user name, postal code. Whole-text matches of ICU patterns, case-sensitive. Class
// operations without state; any thread.

#include <optional>
#include <string>

namespace nqv {

class ValidationUtils {
public:
    ValidationUtils() = delete;

    // The whole text matches "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,63}" (top-level domains such as
    // ".museum" and ".online" are real); an absent text fails.
    static bool isValidEmail(const std::optional<std::string>& email);
    // 3 to 14 UTF-16 code units; an absent text fails.
    static bool isValidUsername(const std::optional<std::string>& username);
    // The whole postal code matches the country's pattern from the postal-code data. The country
    // code must be present and not empty (a failed precondition otherwise). A country without a
    // pattern has no rule to break: any code passes; an absent code is checked as the empty text.
    static bool isValidZipCode(const std::optional<std::string>& zipCode, const std::optional<std::string>& countryCode);
};

}  // namespace nqv
