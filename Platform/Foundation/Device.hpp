#pragma once
// The device the application runs as, one identity for the whole process: its interface idiom
// (phone or tablet), its main screen's bounds and scale, its system version and model, plus its
// vendor identifier and hardware names. Linux has none of these, so the identity is a setting:
// the environment variable NQVQX_DEVICE_CLASS, else the user default "deviceClass" ("tablet" or
// "pad" for a tablet; anything else, or nothing, is a phone). The application sets it once at
// start (`setIdentity(DeviceIdentity::fromSettings())`); until then the first question reads the
// setting. Configuration, layout metrics and analytics all read this one identity; a test switches
// it for its scope with the one scoped helper of the test kit. Any thread.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

enum class UserInterfaceIdiom { Unspecified, Phone, Pad };

// What the device is: idiom, main screen bounds (in points, the shape giving the orientation),
// scale and system version. A phone is portrait 375 × 667 at 2×; a tablet 1024 × 768 at 2×.
struct DeviceIdentity {
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    double screenWidth = 375;
    double screenHeight = 667;
    double scale = 2;
    std::string systemVersion = "7.1";
    std::string model = "iPhone";

    static DeviceIdentity phone();
    static DeviceIdentity tablet();
    // The identity of an idiom: a tablet's for Pad, a phone's otherwise (keeping the idiom, so
    // that an unspecified idiom stays unspecified).
    static DeviceIdentity forIdiom(UserInterfaceIdiom idiom);
    // The identity the settings name (NQVQX_DEVICE_CLASS, else the "deviceClass" user default).
    static DeviceIdentity fromSettings();
    // From a settings document: {"idiom": "phone"|"tablet", "width", "height", "scale",
    // "systemVersion"}; missing members take the idiom's defaults; a value of the wrong type gives none.
    static std::optional<DeviceIdentity> fromSettings(const nlohmann::json& settings);

    // The major system version as a number ("7.1" gives 7).
    int systemMajorVersion() const;

    bool operator==(const DeviceIdentity&) const = default;
};

class Device {
public:
    static Device& current();

    // The identity set with `setIdentity`, else the one the settings name (read at first use).
    DeviceIdentity identity() const;
    void setIdentity(DeviceIdentity identity);
    // Forgets a set identity and the setting read, so that the next question reads the setting again.
    void resetIdentityForTesting();

    UserInterfaceIdiom userInterfaceIdiom() const { return identity().idiom; }

    // The vendor identifier in its canonical upper-case 8-4-4-4-12 form. There is no vendor
    // registry on Linux: a random (version 4) UUID is made once per process. Absent only when a
    // test says so.
    std::optional<std::string> identifierForVendor() const;
    void setIdentifierForVendorForTesting(std::optional<std::string> identifier);
    void resetIdentifierForVendorForTesting();

    // The machine field of uname(2), such as "x86_64".
    std::string machine() const;

private:
    Device() = default;

    mutable std::mutex mutex_;
    mutable std::optional<DeviceIdentity> identity_;
    mutable std::optional<std::optional<std::string>> vendorIdentifier_;
};

// The idiom a setting text names: "tablet"/"pad" (any case) is Pad, anything else Phone.
UserInterfaceIdiom userInterfaceIdiomFromSetting(const std::string& setting);

}  // namespace platform
