#pragma once
// Resume points of a given watched fraction, for the viewing controls' tests.

#include <memory>

#include "Classes/Session/PlaybackMarker.hpp"

namespace nqv::testing {

// A marker 1000 s long watched to `fraction`.
inline PlaybackMarkerPtr markerAt(double fraction) {
    return PlaybackMarker::initWithPlaybackMarkerDataModel(PlaybackMarkerDataModel("cut", fraction * 1000, 1000));
}

}  // namespace nqv::testing
