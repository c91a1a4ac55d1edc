#pragma once
// The network check every local play request passes first. This first form refuses only when
// there is no network connection at all (alert "OOPS" / "Can't play video - you have no network
// connection" / "OK", rejected with "com.nqv.errorNoConnection", code 0); the Wi-Fi-only and
// cellular-warning rules come with the playback screens. Main thread only.

#include <functional>

#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

inline constexpr const char* kErrorNoConnectionDomain = "com.nqv.errorNoConnection";

class PlaybackNetworkAvailability {
public:
    PlaybackNetworkAvailability() = delete;

    // Fulfilled when playback may proceed.
    static Promise<None> validatePlaybackNetworkEnvironment();

    // Tests put their own check in place; an empty function restores the real one.
    static void setCheckForTesting(std::function<Promise<None>()> check);
};

}  // namespace nqv
