#pragma once
// The terminal's side of a running application: shows the window's screen as text and runs the
// viewer's commands on it, one line each, showing the screen again after each:
//   tap N | tap "TEXT" | back | scroll up|down | type TEXT | shot PATH | wait SECONDS | quit
// Between commands the application settles: the run loop runs until no work is queued, no request
// is in flight and every transition and fade has ended on the run loop's clock.
//
// Main thread only; the window and the root outlive the session.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "App/TerminalScreen.hpp"

namespace nqv {
class RootViewController;
}

namespace nqv::app {

// The outcome of one command line.
struct CommandResult {
    enum class Kind { Done, Quit, Failed };
    Kind kind = Kind::Done;
    std::string message;
};

class TerminalSession {
public:
    static constexpr double kSettleTimeoutSeconds = 30;

    TerminalSession(platform::ui::Window& window, std::shared_ptr<RootViewController> root)
        : window_(window), root_(std::move(root)), screen_(window) {}

    // Runs the run loop until the application has settled; false when the service kept it busy
    // past the timeout.
    static bool settle(double timeoutSeconds = kSettleTimeoutSeconds);

    // The screen as text, read afresh.
    std::string show();
    CommandResult run(const std::string& line);
    // Writes a PNG of the window; an error text when it cannot.
    std::optional<std::string> writeSnapshot(const std::string& path);

    TerminalScreen& screen() { return screen_; }

private:
    std::optional<std::string> tapText(const std::string& text);

    platform::ui::Window& window_;
    std::shared_ptr<RootViewController> root_;
    TerminalScreen screen_;
};

}  // namespace nqv::app
