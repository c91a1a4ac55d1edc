/*
 * Supplies the installation identifier. `udid()` calls `initialize` through a resettable
 * once-holder. `initialize` prefers the value already in the secure store. When the store has
 * none, it derives an identifier from the vendor identifier and writes it back. `resetForTesting`
 * clears the holder, so the next call reads the store again.
 */
#include "Classes/Utils/UDID.hpp"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/ResettableOnce.hpp"
#include "Platform/Foundation/SecureStore.hpp"

namespace nqv {
namespace {

platform::ResettableOnce<std::optional<std::string>>& holder() {
    static platform::ResettableOnce<std::optional<std::string>> once;
    return once;
}

std::optional<std::string> initialize() {
    platform::SecureStore keychain(UDID::keychainService, UDID::keychainAccessGroup);
    if (auto stored = keychain.stringForKey(UDID::udidKey)) return stored;
    auto made = UDID::generateRandomUUID();
    // A failed write is logged by the store; the identifier then serves this run only.
    keychain.setString(UDID::udidKey, made);
    return made;
}

}  // namespace

std::optional<std::string> UDID::udid() { return holder().get(initialize); }

std::optional<std::string> UDID::generateRandomUUID() {
    auto vendor = platform::Device::current().identifierForVendor();
    if (!vendor) return std::nullopt;
    std::string identifier;
    for (char character : *vendor) {
        // For example, "AB-CD" becomes "abcd". The cast to unsigned char keeps `tolower` defined
        // for bytes above 127.
        if (character != '-') identifier += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return identifier;
}

void UDID::resetForTesting() { holder().resetForTesting(); }

}  // namespace nqv
