/*
 * Builds shared, read-only error values and words their description: a string under the
 * localized-description key of an object user info is used, otherwise a generic sentence naming
 * domain and code.
 */
#include "Platform/Foundation/Error.hpp"

#include <fmt/format.h>

namespace platform {

std::string Error::localizedDescription() const {
    if (userInfo.is_object()) {
        auto found = userInfo.find(kLocalizedDescriptionKey);
        // A user info that is null, a list or a scalar, or whose entry is not a string, gets the
        // generic wording.
        if (found != userInfo.end() && found->is_string()) return found->get<std::string>();
    }
    // The platform's fallback wording for an error without a description.
    return fmt::format("The operation couldn't be completed. ({} error {}.)", domain, code);
}

ErrorPtr makeError(std::string domain, std::int64_t code, nlohmann::json userInfo) {
    auto error = std::make_shared<Error>();
    error->domain = std::move(domain);
    error->code = code;
    error->userInfo = std::move(userInfo);
    return error;
}

}  // namespace platform
