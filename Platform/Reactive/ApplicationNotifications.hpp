#pragma once
// The names of the application's process-wide notifications on the default notification centre,
// defined once here so that the layers that post them (the application object) and the layers
// that react to them (caches, recorders) name the same thing.

#include <string>

namespace platform {

inline const std::string kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunching";
inline const std::string kApplicationWillResignActiveNotification = "ApplicationWillResignActive";
inline const std::string kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackground";
inline const std::string kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForeground";
inline const std::string kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActive";
inline const std::string kApplicationWillTerminateNotification = "ApplicationWillTerminate";
// Posted by whoever learns of memory pressure (the application object, tests).
inline const std::string kLowMemoryNotification = "ApplicationDidReceiveMemoryWarning";

}  // namespace platform
