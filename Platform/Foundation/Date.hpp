#pragma once
// The system's one date: an instant as seconds since 1970-01-01 00:00:00 UTC in double precision,
// so a fraction of a second sent as a number is kept. Replies, models, settings, property lists,
// cookies and stored tokens all hold this type. Any thread.
//
// Its one JSON form is a one-key object {"$date": seconds since 1970}: property lists, archived
// models and archived records write it, so that a date stays a date wherever the JSON goes (in a
// property list it becomes a real <date>). Readers of forms written before this one (a bare number
// of seconds) accept those where they were written.

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

using Date = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;

inline Date dateWithTimeIntervalSince1970(double seconds) { return Date(std::chrono::duration<double>(seconds)); }
inline double timeIntervalSince1970(Date date) { return date.time_since_epoch().count(); }
// Now, on the system clock.
inline Date currentDate() { return Date(std::chrono::system_clock::now()); }

// The instant on the system clock, clamped to the clock's range (about 1678 to 2262): a reply's
// date in milliseconds, or far beyond, would overflow the clock's count. Absent for NaN.
std::optional<std::chrono::system_clock::time_point> clockTimeOfDate(Date date);
// Whole seconds since 1970 within the clock's range (clamped; NaN gives 0): for forms and
// libraries that count seconds in an integer.
long long wholeSecondsOfDate(Date date);

// "2014-05-01 12:00:00 +0000": the instant in UTC, whole seconds, for diagnostics.
std::string dateDescription(Date date);

// The key of the one-key object that is the JSON form of a date.
inline constexpr const char* kDateJSONKey = "$date";
// {"$date": seconds since 1970}.
nlohmann::json dateJSON(Date date);
// The date of its JSON form; absent for anything else, and for a number that is not finite or
// lies beyond the system clock's range (a stored date out there is corrupt, not a date).
std::optional<Date> dateFromJSON(const nlohmann::json& value);

}  // namespace platform
