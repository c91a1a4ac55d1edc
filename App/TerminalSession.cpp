/*
 * Runs the viewer's command lines against the live application and reports the screen as text.
 * Each command first re-reads the screen's elements and then acts through TerminalScreen. It then
 * settles the main run loop, so that the next read sees the finished result. A precondition
 * failure thrown by the application becomes a failed result, and the session goes on. Settling
 * alternates running queued work with moving the loop's clock forward, and treats service
 * requests, data tasks and web loads as busy.
 */
#include "App/TerminalSession.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/AV/SystemVolume.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/Net/URLSessionDataTask.hpp"
#include "Platform/UIKit/Renderer.hpp"
#include "Platform/Web/WebView.hpp"

namespace nqv::app {

namespace {

// Clock time given to transitions and fades per settling round: longer than any of them.
constexpr double kSettleStepSeconds = 0.5;

// Trims whitespace, then drops one pair of double quotes only when the text both starts and ends
// with one: `  "Home" ` gives `Home`. A lone `"` is kept, because the size must be at least 2.
std::string unquoted(std::string text) {
    text = std::string(platform::trimmed(text));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

bool TerminalSession::settle(double timeoutSeconds) {
    auto& loop = platform::RunLoop::main();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    auto remaining = [&deadline] {
        return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    };
    // Web pages, playlists and keys come over the network too, outside the service client.
    auto busy = [] {
        return NQVNetworking::requestsInFlight() > 0 || platform::net::URLSessionDataTask::tasksInFlight() > 0 ||
               platform::web::WebView::loadsInFlight() > 0;
    };
    // Two quiet rounds in a row are required, because a clock advance can fire a timer that starts
    // a request or queues another transition, and a single round would miss that.
    int quietRounds = 0;
    while (quietRounds < 2) {
        loop.runUntilIdle();
        // While anything is in flight, real time passes until the work ends or the deadline comes,
        // and the quiet count starts over.
        if (busy()) {
            quietRounds = 0;
            if (remaining() <= 0) return false;
            loop.runUntil([&busy] { return !busy(); }, remaining());
            continue;
        }
        // The loop's clock moves instead of real time, so transitions and fades end without
        // sleeping.
        loop.advance(kSettleStepSeconds);
        loop.runUntilIdle();
        if (!busy()) ++quietRounds;
        // The deadline is checked only after a round, so a timeout of zero still runs one round
        // before answering false.
        if (remaining() <= 0) return false;
    }
    return true;
}

std::string TerminalSession::show() {
    screen_.refresh();
    return screen_.render();
}

std::optional<std::string> TerminalSession::writeSnapshot(const std::string& path) {
    window_.layoutIfNeeded();
    if (auto error = platform::ui::renderPNG(window_, path)) {
        return "cannot write " + path + ": " + error->localizedDescription();
    }
    return std::nullopt;
}

std::optional<std::string> TerminalSession::tapText(const std::string& text) {
    auto failure = screen_.tapText(text);
    if (!failure) return std::nullopt;
    // A section's title that is not on screen: the viewer would open the menu and choose it there.
    bool isSection = false;
    // Titles are compared lowercased. A null root, manager, section list, entry or title leaves
    // isSection false.
    if (auto sections = root_ && root_->sectionManager() ? root_->sectionManager()->sections() : std::nullopt) {
        for (const auto& entry : *sections) {
            if (entry && entry->title() &&
                platform::unicode::lowercased(*entry->title()) == platform::unicode::lowercased(text)) {
                isSection = true;
            }
        }
    }
    // When the text is no section, the first failure is returned. Because isSection is false then,
    // root_ is never dereferenced while null. When a menu layer controller already exists, the
    // first failure is returned as well.
    if (!isSection || root_->menuLayerNavController()) return failure;
    // If the menu button cannot be tapped, the original failure is reported, not the menu's.
    if (auto menu = screen_.tapText(kImageName_MenuButton)) return failure;
    // The menu must settle and the screen be read again before the second tap, or the elements
    // would still describe the tree from before the menu opened.
    settle();
    screen_.refresh();
    return screen_.tapText(text);
}

CommandResult TerminalSession::run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words, rest);
    rest = std::string(platform::trimmed(rest));
    auto failed = [](std::string message) { return CommandResult{CommandResult::Kind::Failed, std::move(message)}; };

    // Refreshes before any command, so that "tap N" uses the numbering of the current tree.
    screen_.refresh();
    std::optional<std::string> failure;
    try {
        if (command == "quit" || command == "exit") return {CommandResult::Kind::Quit, {}};
        if (command == "tap") {
            if (rest.empty()) return failed("tap what? \"tap N\" or \"tap \\\"text\\\"\"");
            // Only digits count as a number: "tap 3" taps element 3, while "tap 3a" or `tap "3"`
            // goes to text matching.
            const bool isNumber = rest.find_first_not_of("0123456789") == std::string::npos;
            failure = isNumber ? screen_.tapNumber(std::atoi(rest.c_str())) : tapText(unquoted(rest));
        } else if (command == "back") {
            failure = screen_.back();
        } else if (command == "scroll") {
            if (rest != "up" && rest != "down") return failed("scroll up or scroll down");
            failure = screen_.scroll(rest == "down");
        } else if (command == "type") {
            failure = screen_.type(unquoted(rest));
        } else if (command == "shot") {
            if (rest.empty()) return failed("shot where? \"shot PATH\"");
            settle();
            failure = writeSnapshot(unquoted(rest));
        } else if (command == "volume") {
            if (rest != "up" && rest != "down") return failed("volume up or volume down");
            platform::av::SystemVolume::shared().press(rest == "up" ? platform::av::SystemVolume::Button::Up
                                                                    : platform::av::SystemVolume::Button::Down);
        } else if (command == "wait") {
            char* end = nullptr;
            const double seconds = std::strtod(rest.c_str(), &end);
            // Up to ten minutes at a time: running timers fire at every instant on the way.
            if (rest.empty() || (end && *end != '\0') || !(seconds >= 0) || seconds > 600) {
                return failed("wait how long? \"wait SECONDS\", up to 600");
            }
            // Up to a second of real time first, for what travels outside the service client
            // (the cast device's messages), then the application's clock moves on.
            platform::RunLoop::main().runUntil([] { return false; }, std::min(seconds, 1.0));
            platform::RunLoop::main().advance(seconds);
        } else {
            return failed("unknown command \"" + command + "\" (try --help)");
        }
    } catch (const platform::PreconditionFailure& error) {
        // A refusal still falls through to settle, so the work it queued runs before the failure
        // is reported.
        failure = std::string("the application refused: ") + error.what();
    }
    // A settle timeout takes precedence over the command's own failure text.
    if (!settle()) return failed("the application did not settle within " + std::to_string(int(kSettleTimeoutSeconds)) + " seconds");
    if (failure) return failed(*failure);
    return {};
}

}  // namespace nqv::app
