#pragma once
// The time stamp of the business-intelligence events. Stateless; any thread.

#include <string>

#include "Platform/Foundation/Date.hpp"

namespace nqv {

// The current moment in the device's locale, calendar and time zone with the pattern
// "yyyy-MM-dd-hh:mm:ss:00": the hour on the 12-hour clock without AM/PM, ":00" literal.
std::string curentTimeStamp();
// The same for a given moment.
std::string timeStampForDate(platform::Date date);

}  // namespace nqv
