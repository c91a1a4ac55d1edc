#pragma once
// The offset of the device's time zone for the business-intelligence events. Stateless; any thread.

#include <string>

namespace nqv {

// The default time zone's offset from GMT now (daylight saving included) in hours, as a
// single-precision number in its shortest text: "-5", "0", "5.5", "5.75".
std::string timeZoneOffset();
// The same text for an offset in seconds.
std::string timeZoneOffsetText(int offsetSeconds);

}  // namespace nqv
