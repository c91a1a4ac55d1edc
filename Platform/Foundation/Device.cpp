/*
 * Builds the process's device identity from settings and keeps it, together with a random vendor
 * identifier, in the one Device object. A setting text is lowered and mapped to an idiom, and the
 * idiom picks the phone or tablet defaults. A JSON settings document can override the screen
 * numbers and the system version. Device fills the identity and the identifier on first use under
 * one mutex, so concurrent first questions make only one of each, until a setter or reset replaces
 * it.
 */
#include "Platform/Foundation/Device.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>

#include <fmt/format.h>
#include <sys/utsname.h>

#include "Platform/Foundation/UserDefaults.hpp"

namespace platform {
namespace {

std::string makeRandomUUID() {
    std::random_device source;
    std::uint8_t bytes[16];
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(source() & 0xFF);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 groups, at two upper-case hex digits
    // per byte.
    for (int index = 0; index < 16; ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10) text += '-';
        text += fmt::format("{:02X}", bytes[index]);
    }
    return text;
}

}  // namespace

UserInterfaceIdiom userInterfaceIdiomFromSetting(const std::string& setting) {
    std::string lowered = setting;
    // Passing each byte through unsigned char keeps bytes above 127 valid for tolower; "Tablet"
    // and "PAD" both give Pad.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return lowered == "tablet" || lowered == "pad" ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
}

DeviceIdentity DeviceIdentity::phone() { return DeviceIdentity{}; }

DeviceIdentity DeviceIdentity::tablet() {
    DeviceIdentity identity;
    identity.idiom = UserInterfaceIdiom::Pad;
    identity.screenWidth = 1024;
    identity.screenHeight = 768;
    identity.scale = 2;
    identity.model = "iPad";
    return identity;
}

DeviceIdentity DeviceIdentity::forIdiom(UserInterfaceIdiom idiom) {
    if (idiom == UserInterfaceIdiom::Pad) return tablet();
    // The phone's screen numbers are used with the idiom kept, so Unspecified stays Unspecified.
    DeviceIdentity identity = phone();
    identity.idiom = idiom;
    return identity;
}

DeviceIdentity DeviceIdentity::fromSettings() {
    std::string setting;
    // A non-empty environment variable wins over the stored default; an empty one counts as unset.
    if (const char* variable = std::getenv("NQVQX_DEVICE_CLASS"); variable && *variable) {
        setting = variable;
    } else if (auto stored = UserDefaults::standard().stringForKey("deviceClass")) {
        setting = *stored;
    }
    return forIdiom(userInterfaceIdiomFromSetting(setting));
}

std::optional<DeviceIdentity> DeviceIdentity::fromSettings(const nlohmann::json& settings) {
    if (!settings.is_object()) return std::nullopt;
    DeviceIdentity identity;
    // Without an idiom member the phone defaults stand. Only "phone", "tablet" or "pad" pass, and
    // case matters here, unlike in the setting text.
    if (settings.contains("idiom")) {
        const auto& idiom = settings["idiom"];
        if (!idiom.is_string()) return std::nullopt;
        if (idiom == "tablet" || idiom == "pad") {
            identity = tablet();
        } else if (idiom != "phone") {
            return std::nullopt;
        }
    }
    // A missing key keeps the default and succeeds; a present key must hold a positive number, so
    // zero, a negative or a non-number rejects the whole document.
    auto number = [&](const char* key, double& target) {
        if (!settings.contains(key)) return true;
        if (!settings[key].is_number() || settings[key].get<double>() <= 0) return false;
        target = settings[key].get<double>();
        return true;
    };
    if (!number("width", identity.screenWidth) || !number("height", identity.screenHeight) ||
        !number("scale", identity.scale)) {
        return std::nullopt;
    }
    if (settings.contains("systemVersion")) {
        if (!settings["systemVersion"].is_string()) return std::nullopt;
        identity.systemVersion = settings["systemVersion"].get<std::string>();
    }
    return identity;
}

// atoi stops at the dot, so "7.1" gives 7; text without leading digits gives 0.
int DeviceIdentity::systemMajorVersion() const { return std::atoi(systemVersion.c_str()); }

Device& Device::current() {
    static Device device;
    return device;
}

DeviceIdentity Device::identity() const {
    std::lock_guard lock(mutex_);
    // The settings are read only while no identity is held, so a later change to a setting has no
    // effect until a reset.
    if (!identity_) identity_ = DeviceIdentity::fromSettings();
    return *identity_;
}

void Device::setIdentity(DeviceIdentity identity) {
    std::lock_guard lock(mutex_);
    identity_ = std::move(identity);
}

void Device::resetIdentityForTesting() {
    std::lock_guard lock(mutex_);
    identity_.reset();
}

std::optional<std::string> Device::identifierForVendor() const {
    std::lock_guard lock(mutex_);
    // The outer optional tells an identifier not yet made from one a test set to absent, so that
    // absent is returned rather than replaced.
    if (!vendorIdentifier_) vendorIdentifier_ = makeRandomUUID();
    return *vendorIdentifier_;
}

void Device::setIdentifierForVendorForTesting(std::optional<std::string> identifier) {
    std::lock_guard lock(mutex_);
    vendorIdentifier_ = std::move(identifier);
}

void Device::resetIdentifierForVendorForTesting() {
    std::lock_guard lock(mutex_);
    vendorIdentifier_.reset();
}

std::string Device::machine() const {
    struct utsname names {};
    // A failing uname gives an empty name.
    if (::uname(&names) != 0) return {};
    return names.machine;
}

}  // namespace platform
