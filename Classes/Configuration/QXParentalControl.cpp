/*
 * Builds rating records that refuse empty texts, and turns a rating code into the configuration's
 * record for it.
 */
#include "Classes/Configuration/QXParentalControl.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {

QXParentalControl::QXParentalControl(std::string code, std::string description)
    : code_(std::move(code)), description_(std::move(description)) {
    // Checked after the moves, on the stored members.
    platform::requireParameter(!code_.empty(), "code.length > 0");
    platform::requireParameter(!description_.empty(), "description.length > 0");
}

std::shared_ptr<QXParentalControl> QXParentalControl::initWithRatingCode(std::string code, std::string description) {
    return std::make_shared<QXParentalControl>(std::move(code), std::move(description));
}

std::shared_ptr<const QXParentalControl> QXParentalControl::getParentalControlForCode(
    const std::optional<std::string>& code, const std::string& type) {
    // An absent code and an empty one are treated alike. Both get the type's highest default, and
    // there is no record for a type other than "TV" or "TH".
    if (!code || code->empty()) return AppConfiguration::highestDefaultRating(type);
    return AppConfiguration::parentalControlForType(type, *code);
}

}  // namespace nqv
