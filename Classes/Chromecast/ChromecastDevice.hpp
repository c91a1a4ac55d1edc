#pragma once
// A Chromecast found on the network: the cast layer's device record (identifier, names, address,
// pinned certificate), shared by pointer and never changed after it is made.

#include "Platform/Cast/CastDevice.hpp"

namespace nqv {

using ChromecastDevice = platform::cast::Device;
using ChromecastDevicePtr = std::shared_ptr<ChromecastDevice>;

}  // namespace nqv
