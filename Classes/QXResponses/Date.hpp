#pragma once
// An instant as the replies carry it: seconds since 1970-01-01 00:00:00 UTC in double
// precision, so a fraction of a second sent as a number is kept. Any thread.

#include <chrono>
#include <optional>
#include <string>

namespace nqv {

using Date = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;

inline Date dateWithTimeIntervalSince1970(double seconds) { return Date(std::chrono::duration<double>(seconds)); }
inline double timeIntervalSince1970(Date date) { return date.time_since_epoch().count(); }

// The instant on the system clock, clamped to the clock's range (about 1678 to 2262): a reply's
// date in milliseconds, or far beyond, would overflow the clock's count. Absent for NaN.
std::optional<std::chrono::system_clock::time_point> clockTimeOfDate(Date date);

// "2014-05-01 12:00:00 +0000": the instant in UTC, whole seconds, for diagnostics.
std::string dateDescription(Date date);

}  // namespace nqv
