/*
 * Runs the app's lifecycle as a state machine that tells the delegate and posts a notification at
 * each step. It also holds each window's root screen and gates URL opening. State moves between
 * Background, Inactive and Active: becomeActive passes through enterForeground, enterBackground
 * passes through resignActive, and each step returns early when already in its target state. URLs
 * must pass a syntax check before reaching the installed opener, which by default refuses them.
 */
#include "Platform/UIKit/Application.hpp"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Reactive/NotificationCenter.hpp"
#include "Platform/UIKit/ViewController.hpp"
#include "Platform/UIKit/ViewSideTable.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {

namespace {
// The default opener: nothing outside the process can show a page, so it says no.
class RefusingURLOpener : public URLOpener {
public:
    bool openURL(const std::string&) override {
        logMessage(LogLevel::Info, "No URL opener is installed; the URL was not opened");
        return false;
    }
};

std::string lowercased(std::string text) {
    // Casts through unsigned char because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

struct Application::Roots {
    ViewSideTable<std::shared_ptr<ViewController>> table;
};

Application& Application::shared() {
    static Application application;
    return application;
}

Application::Application() : opener_(std::make_shared<RefusingURLOpener>()), roots_(std::make_shared<Roots>()) {}

bool Application::launch(const nlohmann::json& launchOptions) {
    bool result = true;
    // The delegate's answer is returned, but the notification and activation happen regardless of
    // it.
    if (delegate_) result = delegate_->didFinishLaunching(*this, launchOptions);
    NotificationCenter::defaultCenter().post(kApplicationDidFinishLaunchingNotification);
    becomeActive();
    return result;
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    // The delegate hears first and the state changes last, so both the delegate and observers
    // still see Active.
    if (delegate_) delegate_->willResignActive(*this);
    NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification);
    state_ = ApplicationState::Inactive;
}

void Application::enterBackground() {
    resignActive();
    // From Inactive this moves straight to Background, and a second call does nothing.
    if (state_ == ApplicationState::Background) return;
    state_ = ApplicationState::Background;
    if (delegate_) delegate_->didEnterBackground(*this);
    NotificationCenter::defaultCenter().post(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    if (delegate_) delegate_->willEnterForeground(*this);
    NotificationCenter::defaultCenter().post(kApplicationWillEnterForegroundNotification);
    state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Background) enterForeground();
    if (state_ == ApplicationState::Active) return;
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
    NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification);
}

void Application::terminate() {
    // No state changes here; terminate only notifies.
    if (delegate_) delegate_->willTerminate(*this);
    NotificationCenter::defaultCenter().post(kApplicationWillTerminateNotification);
}

Window* Application::keyWindow() const { return Window::keyWindow(); }

void Application::setRootViewController(Window& window, std::shared_ptr<ViewController> screen) {
    // Roots of windows that are gone are let go here.
    roots_->table.sweep();
    auto& slot = roots_->table.valueFor(window);
    auto previous = slot;
    // Setting the same screen again does nothing, so no appearance calls repeat.
    if (previous == screen) return;
    slot = screen;
    // The old screen's view leaves the window inside a disappearing transition.
    if (previous) {
        previous->beginAppearanceTransition(false, Animated::No);
        if (previous->view_) previous->view_->removeFromSuperview();
        previous->endAppearanceTransition();
    }
    // A null screen only clears the slot, after the old screen has been removed.
    if (!screen) return;
    auto& view = screen->view();
    // The new view fills the window, resizes with it, and is inserted at index 0, beneath the
    // existing subviews.
    view->setFrame(window.bounds());
    view->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    screen->setLayoutGuideLengths(ViewController::kStatusBarHeight, 0);
    window.insertSubview(view, 0);
    screen->beginAppearanceTransition(true, Animated::No);
    screen->endAppearanceTransition();
}

std::shared_ptr<ViewController> Application::rootViewController(const Window& window) const {
    auto* slot = roots_->table.find(window);
    // A window never given a root returns null.
    return slot ? *slot : nullptr;
}

bool Application::isOpenableURL(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = lowercased(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    // Requires "//" after the scheme, so "http:x" fails.
    if (url.compare(colon, 3, "://") != 0) return false;
    std::size_t hostStart = colon + 3;
    // The authority ends at the first '/', '?' or '#', or at the end of the string.
    std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (authority.empty() || authority.front() == ':') return false;
    // Control characters and spaces have no place in a URL handed outside.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Application::canOpenURL(const std::string& url) const { return isOpenableURL(url); }

bool Application::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        logMessage(LogLevel::Warning, "Refused to open a URL that is not an http or https address");
        return false;
    }
    return opener_ && opener_->openURL(url);
}

void Application::setURLOpener(std::shared_ptr<URLOpener> opener) {
    // Passing null restores the refusing opener instead of leaving no opener.
    opener_ = opener ? std::move(opener) : std::make_shared<RefusingURLOpener>();
}

void Application::resetForTesting() {
    delegate_.reset();
    opener_ = std::make_shared<RefusingURLOpener>();
    // A fresh table drops every window's root without running appearance transitions.
    roots_ = std::make_shared<Roots>();
    state_ = ApplicationState::Inactive;
    idleTimerDisabled_ = false;
    networkActivityIndicatorVisible_ = false;
}

}  // namespace platform::ui
