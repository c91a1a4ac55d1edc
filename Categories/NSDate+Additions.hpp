#pragma once
// The time stamp of the business-intelligence events. Stateless; any thread.

#include <chrono>
#include <string>

namespace nqv {

// The current moment in the device's locale, calendar and time zone with the pattern
// "yyyy-MM-dd-hh:mm:ss:00": the hour on the 12-hour clock without AM/PM, ":00" literal.
std::string curentTimeStamp();
// The same for a given moment.
std::string timeStampForDate(std::chrono::system_clock::time_point date);

}  // namespace nqv
