/*
 * Answers each question from the platform's device and bundle wrappers or the secure-store
 * identifier at the time of the call, and keeps nothing between calls.
 */
#include "Classes/Configuration/PlatformUtilities.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Utils/UDID.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Device.hpp"

namespace nqv {

// Any idiom other than a tablet, a phone included, gives "IPHONE".
std::string PlatformUtilities::deviceCode() { return isTablet() ? kDeviceCodeIPad : kDeviceCodeIPhone; }

std::string PlatformUtilities::serviceCode() { return AppConfiguration::serviceCode(); }

std::optional<std::string> PlatformUtilities::deviceIdentifier() { return UDID::udid(); }

// This and platform() return the same machine name from the same call.
std::string PlatformUtilities::deviceModel() { return platform::Device::current().machine(); }

bool PlatformUtilities::isPhone() {
    return platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Phone;
}

bool PlatformUtilities::isTablet() {
    return platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
}

std::optional<std::string> PlatformUtilities::appVersion() {
    auto version = platform::Bundle::main().buildVersion();
    // An empty build version from the bundle comes back as absent, not as empty text.
    if (version.empty()) return std::nullopt;
    return version;
}

std::string PlatformUtilities::platform() { return platform::Device::current().machine(); }

}  // namespace nqv
