#pragma once
// The process entry's work, apart from main() so that tests run it through the same path: reads
// the options, picks the device class (phone unless --device or the setting says tablet), makes
// sure the service of the environment in force answers (in "Dev", the external stand-in the
// viewer named, or else a stand-in of its own started in-process on a free port), configures the
// HTTP client, starts the stylesheet engine and launches the application on a headless window.
// Then it shows the screen as text and runs the viewer's commands from `in` (see --help), showing
// the screen after each; at the end of input (or "quit") it writes the --snapshot PNG and stops.
//
// The run loop's clock is the terminal's: it moves on when the application settles after a
// command and with "wait". Main thread only.

#include <iosfwd>
#include <string>
#include <vector>

namespace nqv::app {

// True when something accepts TCP connections on 127.0.0.1 at `port`.
bool isListening(int port);

// The text of --help.
std::string usage();

// The whole run; 0 on success, 1 (with a message on `err`) on failure. With `interactive` a failed
// command is reported and the next one read; otherwise it ends the run.
int runApplication(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
                   bool interactive = false);

}  // namespace nqv::app
