#pragma once
// The reply record classes of the resume-point service, registered by class name from their own
// area (the service's reply records register in QXResponses; this area stands above it). The
// registration is an explicit call, made before resume points are decoded, so that it does not
// depend on which objects of the static library the linker keeps.

#include <vector>

#include "Classes/Pellick/PellickPlaybackMarker.hpp"
#include "Classes/QXResponses/QXClass.hpp"

namespace nqv {

// The record classes of this area, in a fixed order.
const std::vector<const QXClass*>& pellickResponseClasses();

// Registers them by name, once per process (any thread; later calls wait for the first).
void registerPellickResponseClasses();

}  // namespace nqv
