/*
 * Stores and reads the two credential strings under fixed keys of one secure-store service and
 * access group. Each call opens its own store handle, so the three operations share nothing but
 * the store itself.
 */
#include "Classes/Session/ProviderLoginCredentials.hpp"

#include "Platform/Foundation/SecureStore.hpp"

namespace nqv {
namespace {

constexpr const char* kService = "com.nqv.qx.providerLogin";
constexpr const char* kAccessGroup = "com.nqv.qx";
constexpr const char* kUserNameKey = "userName";
constexpr const char* kPasswordKey = "userPassword";

platform::SecureStore store() { return platform::SecureStore(kService, kAccessGroup); }

}  // namespace

void ProviderLoginCredentials::save(const Values& values) {
    auto secure = store();
    secure.setString(kUserNameKey, values.userName);
    secure.setString(kPasswordKey, values.password);
}

std::optional<ProviderLoginCredentials::Values> ProviderLoginCredentials::load() {
    auto secure = store();
    auto userName = secure.stringForKey(kUserNameKey);
    // Without a stored user name there are no credentials, even if a password remains. A missing
    // password on its own loads as an empty string.
    if (!userName) return std::nullopt;
    return Values{*userName, secure.stringForKey(kPasswordKey).value_or(std::string())};
}

void ProviderLoginCredentials::remove() {
    auto secure = store();
    secure.removeItem(kUserNameKey);
    secure.removeItem(kPasswordKey);
}

}  // namespace nqv
