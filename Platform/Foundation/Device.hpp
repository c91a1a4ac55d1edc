#pragma once
// The device the application runs on: its interface idiom (phone or tablet), its vendor
// identifier and its hardware names. Linux has no idiom of its own, so the idiom is a setting:
// the environment variable NQVQX_DEVICE_CLASS, else the user default "deviceClass" ("tablet" or
// "pad" for a tablet; anything else, or nothing, is a phone). The application or a test may set it
// outright. Any thread.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

enum class UserInterfaceIdiom { Unspecified, Phone, Pad };

class Device {
public:
    static Device& current();

    // The idiom set with `setUserInterfaceIdiom`, else the one the setting names (read at first use).
    UserInterfaceIdiom userInterfaceIdiom() const;
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
    // Forgets a set idiom and the setting read, so that the next question reads the setting again.
    void resetUserInterfaceIdiomForTesting();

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
    mutable std::optional<UserInterfaceIdiom> idiom_;
    mutable std::optional<std::optional<std::string>> vendorIdentifier_;
};

// The idiom a setting text names: "tablet"/"pad" (any case) is Pad, anything else Phone.
UserInterfaceIdiom userInterfaceIdiomFromSetting(const std::string& setting);

}  // namespace platform
