#pragma once
// The error value that travels through rejected promises: a domain, a code and a user-info
// dictionary. Immutable once made and shared by pointer, so any thread may read it.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The user-info key of an error's localized description.
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";

struct Error {
    std::string domain;
    std::int64_t code = 0;
    // Plain values of the user info (texts, numbers, lists); null when there is none.
    nlohmann::json userInfo;
    // User-info entries that are objects of ours rather than plain values (reply records, for one).
    std::map<std::string, std::any> objectInfo;

    std::string localizedDescription() const;
    bool hasUserInfo() const { return !userInfo.is_null() || !objectInfo.empty(); }
};

using ErrorPtr = std::shared_ptr<const Error>;

ErrorPtr makeError(std::string domain, std::int64_t code, nlohmann::json userInfo = nullptr);

}  // namespace platform
