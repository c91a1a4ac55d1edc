/*
 * Makes URL-domain errors and searches an error's chain of underlying errors for a given domain
 * and code.
 */
#include "Platform/Net/URLError.hpp"

#include <any>

namespace platform::net {

ErrorPtr makeURLError(std::int64_t code, const std::string& description, const std::string& failingURL) {
    nlohmann::json userInfo = {{kLocalizedDescriptionKey, description}};
    if (!failingURL.empty()) userInfo[kFailingURLStringKey] = failingURL;
    return makeError(kURLErrorDomain, code, std::move(userInfo));
}

bool errorOrUnderlyingErrorHasCode(const ErrorPtr& error, const std::string& domain, std::int64_t code) {
    for (ErrorPtr current = error; current;) {
        if (current->code == code && current->domain == domain) return true;
        auto found = current->objectInfo.find(kUnderlyingErrorKey);
        if (found == current->objectInfo.end()) return false;
        // The pointer form of any_cast returns null rather than throwing, so an underlying entry
        // that is not an ErrorPtr ends the walk with false.
        auto next = std::any_cast<ErrorPtr>(&found->second);
        if (!next) return false;
        current = *next;
    }
    return false;
}

}  // namespace platform::net
