#pragma once
// The process-wide state that tests reset: one list of reset hooks for what the application keeps
// in memory for the whole process (user defaults, configuration, URL registry, device identity,
// provider lists, alerts, ...). FreshProcess and the stand-in fixture call resetAll(); a suite
// with state of its own adds a hook once. Files (the cookie jar's among them) are left alone.
// Main thread only.

#include <functional>
#include <string>

namespace nqv::testing {

class ProcessState {
public:
    ProcessState() = delete;

    // Adds a hook, run by every later resetAll(); a second hook of the same name replaces it.
    static void addResetHook(const std::string& name, std::function<void()> hook);
    // Runs every hook in the order they were added: the process looks freshly started, apart from
    // its files and environment.
    static void resetAll();
};

}  // namespace nqv::testing
