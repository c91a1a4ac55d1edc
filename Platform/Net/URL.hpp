#pragma once
// The transport names the one URL type as `net::URL`; see Platform/Foundation/URL.hpp.

#include "Platform/Foundation/URL.hpp"

namespace platform::net {

using platform::isIPAddress;
using platform::URL;

}  // namespace platform::net
