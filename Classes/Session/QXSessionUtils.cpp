/*
 * Persists the device-registration token across runs and converts dates to and from fixed UTC
 * text. A save writes the four credential entries to the secure store and the provider code to the
 * user defaults, then flushes the defaults. Whether all of that succeeded decides if a
 * mutex-guarded in-memory slot is cleared or filled with the token. Loading checks that slot
 * before the store, and deleting empties it before removing the entries. The expiry is kept as
 * signed whole-microsecond text, written by encodeDate and read back strictly by decodeDate.
 */
#include "Classes/Session/QXSessionUtils.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <fmt/format.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Platform/Foundation/SecureStore.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextValues.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace nqv {
namespace {

constexpr const char* kKeychainService = "com.nqv";
constexpr const char* kKeychainAccessGroup = "com.nqv";

// A new store handle is made on each call, so the functions below share no store object, only the
// same service and access group.
platform::SecureStore keychain() { return platform::SecureStore(kKeychainService, kKeychainAccessGroup); }

// The expiry is kept as whole microseconds since 1970 (the form stores on devices already hold).
std::optional<std::string> encodeDate(const std::optional<platform::Date>& date) {
    // An absent or NaN expiry gives no text, so the save removes the expiry entry.
    if (!date) return std::nullopt;
    double seconds = platform::timeIntervalSince1970(*date);
    if (std::isnan(seconds)) return std::nullopt;
    // Rounded, so that a count read back from the store is written again unchanged; within the
    // clock's range (about 292 years either side of 1970), as the store has always held it.
    constexpr double kLimit = 9.2e9;
    // Clamping first keeps the count far inside 64 bits: ±9.2e9 s becomes ±9.2e15 microseconds.
    // For example, 1.5 s is written as the text 1500000.
    auto microseconds = std::chrono::round<std::chrono::microseconds>(
        std::chrono::duration<double>(std::clamp(seconds, -kLimit, kLimit)));
    return std::to_string(microseconds.count());
}

std::optional<platform::Date> decodeDate(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    // A leading minus is allowed for expiries before 1970. A lone minus or any non-digit (space,
    // plus sign, decimal point) yields no date rather than a partial number, so -1500000 reads
    // back as 1.5 s before 1970.
    std::size_t start = (*text)[0] == '-' ? 1 : 0;
    if (start == text->size() || text->find_first_not_of("0123456789", start) != std::string::npos) return std::nullopt;
    auto microseconds = platform::textIntegerValue(*text);
    return platform::Date(std::chrono::microseconds(microseconds));
}

// A token the service issued that could not be stored: the service has replaced the previous one,
// so it is the only valid registration left and lives here until the run ends.
std::mutex& unsavedTokenMutex() {
    // Both statics are initialised once on first use from any thread; every read or write of the
    // slot holds this mutex.
    static std::mutex mutex;
    return mutex;
}

std::optional<DeviceRegistrationToken>& unsavedToken() {
    static std::optional<DeviceRegistrationToken> token;
    return token;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already lie in 1..12, because it indexes the table directly.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool QXSessionUtils::saveDeviceRegistrationToken(const DeviceRegistrationToken& token) {
    auto store = keychain();
    bool saved = store.setString(kTokenToken, token.token);
    // The call sits to the left of && so every write still runs after an earlier one failed; saved
    // ends false if any write failed.
    saved = store.setString(kTokenUserTkey, token.userTkey) && saved;
    saved = store.setString(kTokenAuthDataElement, token.authnDataElement) && saved;
    saved = store.setString(kTokenExpirationTime, encodeDate(token.expirationTime)) && saved;
    auto& defaults = platform::UserDefaults::standard();
    if (token.affiliateCode) {
        defaults.setString(kTokenAffiliateName, *token.affiliateCode);
    } else {
        defaults.removeObjectForKey(kTokenAffiliateName);
    }
    // The flush result joins the others, so defaults that cannot be saved also mark the whole save
    // as failed.
    saved = defaults.synchronize() && saved;
    // On success the in-memory token is dropped because the store now holds it; on failure the
    // whole token is kept, replacing any earlier one.
    std::lock_guard lock(unsavedTokenMutex());
    if (saved) {
        unsavedToken().reset();
    } else {
        unsavedToken() = token;
        platform::logMessage(platform::LogLevel::Error,
                             "The device registration could not be stored; it is kept for this run only");
    }
    return saved;
}

bool QXSessionUtils::hasUnsavedDeviceRegistrationToken() {
    std::lock_guard lock(unsavedTokenMutex());
    return unsavedToken().has_value();
}

void QXSessionUtils::forgetUnsavedTokenForTesting() {
    std::lock_guard lock(unsavedTokenMutex());
    unsavedToken().reset();
}

std::optional<DeviceRegistrationToken> QXSessionUtils::loadRegisterDeviceToken() {
    {
        std::lock_guard lock(unsavedTokenMutex());
        // A token kept in memory wins over the store, which may still hold the replaced previous
        // token; the lock is released before any store reads.
        if (unsavedToken()) return unsavedToken();
    }
    auto store = keychain();
    auto stored = store.stringForKey(kTokenToken);
    // Without a token entry there is no record, even if other entries remain; each remaining field
    // may come back absent.
    if (!stored) return std::nullopt;
    DeviceRegistrationToken token;
    token.token = std::move(stored);
    token.userTkey = store.stringForKey(kTokenUserTkey);
    token.authnDataElement = store.stringForKey(kTokenAuthDataElement);
    token.expirationTime = decodeDate(store.stringForKey(kTokenExpirationTime));
    token.affiliateCode = platform::UserDefaults::standard().stringForKey(kTokenAffiliateName);
    return token;
}

void QXSessionUtils::deleteDeviceRegistrationToken() {
    {
        std::lock_guard lock(unsavedTokenMutex());
        // The slot is cleared first, so a load after the delete cannot return a token held in
        // memory.
        unsavedToken().reset();
    }
    auto store = keychain();
    store.removeItem(kTokenToken);
    store.removeItem(kTokenUserTkey);
    store.removeItem(kTokenAuthDataElement);
    store.removeItem(kTokenExpirationTime);
    auto& defaults = platform::UserDefaults::standard();
    defaults.removeObjectForKey(kTokenAffiliateName);
    defaults.synchronize();
}

std::string QXSessionUtils::stringForDate(platform::Date date) {
    auto seconds = std::chrono::sys_seconds(std::chrono::seconds(platform::wholeSecondsOfDate(date)));
    // Floor rather than truncation keeps times before 1970 right: -1 s floors to the previous day,
    // leaving 86399 s, which prints as 23:59:59.
    auto days = std::chrono::floor<std::chrono::days>(seconds);
    std::chrono::year_month_day calendarDay(days);
    std::chrono::hh_mm_ss<std::chrono::seconds> time(seconds - days);
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}Z", static_cast<int>(calendarDay.year()),
                       static_cast<unsigned>(calendarDay.month()), static_cast<unsigned>(calendarDay.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<platform::Date> QXSessionUtils::dateForString(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ssZ, exactly.
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t index = 0; index < kShape.size(); ++index) {
        bool isDigit = text[index] >= '0' && text[index] <= '9';
        // Each 'd' position must hold an ASCII digit, and every other position must match the
        // template exactly, so signs, spaces, a lower-case t or z and fractions all fail here.
        if (kShape[index] == 'd' ? !isDigit : text[index] != kShape[index]) return std::nullopt;
    }
    auto number = [&](std::size_t start, std::size_t length) {
        int value = 0;
        for (std::size_t index = start; index < start + length; ++index) value = value * 10 + (text[index] - '0');
        return value;
    };
    int year = number(0, 4);
    int month = number(5, 2);
    int day = number(8, 2);
    int hour = number(11, 2);
    int minute = number(14, 2);
    int second = number(17, 2);
    // The month test comes before daysInMonth in this chain, so the table is never indexed with 0
    // or 13. Year 0000, hour 24, second 60, and day 29 of month 02 in a year such as 1900 all give
    // no date.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    std::chrono::sys_days days{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                               std::chrono::day(static_cast<unsigned>(day))};
    return platform::Date(days + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second));
}

std::string QXSessionUtils::serviceCode() { return AppConfiguration::serviceCode(); }

}  // namespace nqv
