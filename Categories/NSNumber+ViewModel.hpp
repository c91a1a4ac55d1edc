#pragma once
// The running time shown on tiles, rows and title blocks. Stateless; any thread.

#include <string>

namespace nqv {

// A running time in seconds as "1 hr 2 mins": whole hours and the remaining whole minutes (left-over
// seconds dropped; a fraction of the input truncated toward zero), each part left out when 0, the
// formats ("%01d hr", "%01d hrs", "%02d hrs", "%01d min", "%01d mins") looked up in the string
// table; the empty text when both parts are 0.
std::string runtimeDisplay(double seconds);

}  // namespace nqv
