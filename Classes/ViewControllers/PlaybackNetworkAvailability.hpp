#pragma once
// The network check every local play request passes first. It reads the network state and the
// viewer's two playback settings afresh on each call:
// - no connection: alert "OOPS" / "Can't play video - you have no network connection" / "OK",
//   rejected with "com.nqv.errorNoConnection", code 0;
// - Wi-Fi only while not on Wi-Fi: the "OOPS" alert with the settings hint, rejected with
//   "com.nqv.errorWifiOnly", code 0;
// - on cellular with the warning on (and Wi-Fi only off): the "WARNING" alert with "CANCEL" and
//   "YES", pending until answered ("YES" fulfils, "CANCEL" rejects with the cancellation error);
// - otherwise fulfilled at once.
// Each check first cancels a warning still waiting from an earlier check. Each warning answers
// only for its own request. Main thread only.

#include <functional>

#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

inline constexpr const char* kErrorNoConnectionDomain = "com.nqv.errorNoConnection";
inline constexpr const char* kErrorWifiOnlyDomain = "com.nqv.errorWifiOnly";

class PlaybackNetworkAvailability {
public:
    PlaybackNetworkAvailability() = delete;

    // Fulfilled when playback may proceed.
    static Promise<None> validatePlaybackNetworkEnvironment();

    // Tests put their own check in place; an empty function restores the real one.
    static void setCheckForTesting(std::function<Promise<None>()> check);
};

}  // namespace nqv
