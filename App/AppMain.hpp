#pragma once
// The process entry's work, apart from main() so that tests can run it: makes sure the service
// of the environment in force answers (in the "Dev" environment, the external stand-in the
// viewer named, or else a stand-in of its own started in-process on a free port), configures the HTTP client, creates the
// application context, loads the root navigation menu for a signed-out viewer and the landing
// page of its default entry, and prints both as a tree.
//
// Main thread only: it runs the main run loop until the loads settle.

#include <iosfwd>

namespace nqv::app {

// True when something accepts TCP connections on 127.0.0.1 at `port`.
bool isListening(int port);

// The whole run; 0 on success, 1 (with a message on `err`) on failure.
int runApplication(std::ostream& out, std::ostream& err);

}  // namespace nqv::app
