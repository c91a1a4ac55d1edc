#pragma once
// Keeps the device-registration token across runs, so that a viewer who signed in once is signed
// in again at the next start, and writes the date-time text of the token's expiry. The token is a
// credential: its token, user key, authentication data and expiry live in the secure store
// (service and access group "com.nqv"), never in the plain user defaults and never in the log; the
// provider code stays in the user defaults under "affiliateName". Class operations only, no state
// of their own beyond a token that could not be stored; any thread (a save and a delete running
// together can interleave key by key).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Date.hpp"

namespace nqv {

inline constexpr const char* kTokenToken = "DevRegToken";
inline constexpr const char* kTokenUserTkey = "DevRegUTkey";
inline constexpr const char* kTokenAuthDataElement = "DevRegAuthDataElement";
inline constexpr const char* kTokenExpirationTime = "DevRegExpTime";
inline constexpr const char* kTokenAffiliateName = "affiliateName";

// The five stored fields of a device-registration token record.
struct DeviceRegistrationToken {
    std::optional<std::string> token;
    std::optional<std::string> userTkey;
    std::optional<std::string> authnDataElement;
    std::optional<platform::Date> expirationTime;
    std::optional<std::string> affiliateCode;

    friend bool operator==(const DeviceRegistrationToken&, const DeviceRegistrationToken&) = default;
};

class QXSessionUtils {
public:
    QXSessionUtils() = delete;

    // Writes the five fields (an absent field removes its entry) and saves the user defaults at once.
    // False when any of it could not be stored (the state folder cannot be written): the service has
    // then replaced the previous token, so this one is kept in memory for the rest of the run and
    // `loadRegisterDeviceToken` gives it; the caller reports the failure.
    static bool saveDeviceRegistrationToken(const DeviceRegistrationToken& token);
    // The token kept in memory after a failed save, else the stored token; absent when there is
    // neither. Missing entries stay absent.
    static std::optional<DeviceRegistrationToken> loadRegisterDeviceToken();
    // Removes the five entries (and any token kept in memory) and saves the user defaults at once.
    static void deleteDeviceRegistrationToken();
    // True while a token the service issued lives only in memory (it will be lost at exit).
    static bool hasUnsavedDeviceRegistrationToken();
    // Tests: forget the token kept in memory, as a new process would.
    static void forgetUnsavedTokenForTesting();

    // "yyyy-MM-ddTHH:mm:ssZ" in UTC, Gregorian calendar and ASCII digits (POSIX), whatever the
    // device's locale and time zone; fractions of a second are dropped.
    static std::string stringForDate(platform::Date date);
    // The date of such a text; absent for any other form (fractions, offsets, out-of-range fields).
    static std::optional<platform::Date> dateForString(std::string_view text);

    // The region's service code (forwarded from the configuration).
    static std::string serviceCode();
};

}  // namespace nqv
