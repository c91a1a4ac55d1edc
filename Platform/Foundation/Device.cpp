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
    for (int index = 0; index < 16; ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10) text += '-';
        text += fmt::format("{:02X}", bytes[index]);
    }
    return text;
}

}  // namespace

UserInterfaceIdiom userInterfaceIdiomFromSetting(const std::string& setting) {
    std::string lowered = setting;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return lowered == "tablet" || lowered == "pad" ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
}

Device& Device::current() {
    static Device device;
    return device;
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    std::lock_guard lock(mutex_);
    if (!idiom_) {
        std::string setting;
        if (const char* variable = std::getenv("NQVQX_DEVICE_CLASS"); variable && *variable) {
            setting = variable;
        } else if (auto stored = UserDefaults::standard().stringForKey("deviceClass")) {
            setting = *stored;
        }
        idiom_ = userInterfaceIdiomFromSetting(setting);
    }
    return *idiom_;
}

void Device::setUserInterfaceIdiom(UserInterfaceIdiom idiom) {
    std::lock_guard lock(mutex_);
    idiom_ = idiom;
}

void Device::resetUserInterfaceIdiomForTesting() {
    std::lock_guard lock(mutex_);
    idiom_.reset();
}

std::optional<std::string> Device::identifierForVendor() const {
    std::lock_guard lock(mutex_);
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
    if (::uname(&names) != 0) return {};
    return names.machine;
}

}  // namespace platform
