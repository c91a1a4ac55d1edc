#pragma once
// The application delegate: when launching finishes it builds the application in a fixed order
// (crash reporting, the audio session, the window, the context with its cast manager, the campaign
// of the launch URL, the configuration check, the root navigation controller made the window's root
// and shown, the stylesheet, then the provider list followed by the automatic sign-in) and takes no
// further part. Its window, context and root are set once during launch and kept for the process.
//
// A provider list that fails to load is logged, and the provider list and automatic sign-in are
// tried once more when the network next becomes reachable.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/Window.hpp"

namespace nqv {

class ApplicationContext;
class RootViewController;

class AppDelegate : public platform::ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // The launch options' key of the URL the application was opened with.
    static constexpr const char* kLaunchOptionsURLKey = "url";

    bool didFinishLaunching(platform::ui::Application& application, const nlohmann::json& launchOptions) override;

    const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    const std::shared_ptr<RootViewController>& rootViewController() const { return rootViewController_; }

    // The steps of the launch in the order they ran ("crashReporter", "audioSession", "window",
    // "context", "chromecast", "campaign", "configuration", "root", "visible", "stylesheet",
    // "providers", then "autoLogin" once the provider list has loaded).
    const std::vector<std::string>& launchSteps() const { return launchSteps_; }

private:
    void loadDeveloperStylesheet();
    void loadProvidersThenSignIn();
    void retryWhenReachable();

    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<ApplicationContext> context_;
    std::shared_ptr<RootViewController> rootViewController_;
    std::vector<std::string> launchSteps_;
    platform::Subscription reachabilityObservation_;
    bool retryUsed_ = false;
};

}  // namespace nqv
