#pragma once
// What the application runs on: the device class and its code, the hardware names, the build
// version and the per-installation device identifier. Class operations only; they ask the
// platform on every call and may be called from any thread.

#include <optional>
#include <string>

namespace nqv {

inline constexpr const char* kDeviceCodeIPad = "IPAD";
inline constexpr const char* kDeviceCodeIPhone = "IPHONE";

class PlatformUtilities {
public:
    PlatformUtilities() = delete;

    // "IPAD" on a tablet, "IPHONE" on anything else.
    static std::string deviceCode();
    // The region's service code (forwarded from the configuration).
    static std::string serviceCode();
    // The per-installation identifier kept in the secure store (UDID).
    static std::optional<std::string> deviceIdentifier();
    // The machine field of the system's uname identification.
    static std::string deviceModel();
    static bool isPhone();
    static bool isTablet();
    // The bundle's build version.
    static std::optional<std::string> appVersion();
    // The hardware machine name ("hw.machine"; on Linux the uname machine field).
    static std::string platform();
};

}  // namespace nqv
