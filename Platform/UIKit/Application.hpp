#pragma once
// The application object: its delegate (owned for the process's life), its state (active,
// inactive, background) with the matching notifications on the default notification centre, the
// root screen of each window, the key window, and the opening of URLs outside the application.
//
// Opening URLs: only absolute http and https URLs with a host are handed to the URL opener; every
// other scheme is refused and logged. The opener is injectable; the default one refuses (a
// headless process has no browser to hand a page to, and nothing here starts a shell). Main
// thread only.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Reactive/ApplicationNotifications.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class Application;
class ViewController;
class Window;

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const nlohmann::json& /*launchOptions*/) { return true; }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}
    // A URL handed to the application from outside.
    virtual bool openURL(Application&, const std::string& /*url*/) { return false; }
    // The last stop of actions sent up the responder chain.
    virtual bool handleAction(const std::string& /*action*/, View* /*sender*/) { return false; }
};

// Hands an allowed URL to whatever shows it outside the application.
class URLOpener {
public:
    virtual ~URLOpener() = default;
    virtual bool openURL(const std::string& url) = 0;
};

class Application {
public:
    static Application& shared();

    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- Life cycle -----------------------------------------------------------------------
    // Tells the delegate that launching finished, then becomes active.
    bool launch(const nlohmann::json& launchOptions = nlohmann::json::object());
    ApplicationState state() const { return state_; }
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();

    // ---- Windows --------------------------------------------------------------------------
    Window* keyWindow() const;
    // Makes a screen the window's root: its view fills the window and it appears while the window
    // is visible. Replacing a root makes the old one disappear.
    void setRootViewController(Window& window, std::shared_ptr<ViewController> screen);
    std::shared_ptr<ViewController> rootViewController(const Window& window) const;

    // ---- URLs -----------------------------------------------------------------------------
    static bool isOpenableURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    void setURLOpener(std::shared_ptr<URLOpener> opener);

    // ---- Flags ----------------------------------------------------------------------------
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }

    // Back to a fresh application (no delegate, no roots, the default opener).
    void resetForTesting();

private:
    Application();
    struct Roots;

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::shared_ptr<URLOpener> opener_;
    std::shared_ptr<Roots> roots_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool idleTimerDisabled_ = false;
    bool networkActivityIndicatorVisible_ = false;
};

}  // namespace platform::ui
