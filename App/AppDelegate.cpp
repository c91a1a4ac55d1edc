#include "App/AppDelegate.hpp"

#include "App/ChromecastItemResolution.hpp"

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Classes/ViewControllers/SignIn/SignInSteps.hpp"
#include "Platform/AV/AudioSession.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/CrashReporter.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/Reachability.hpp"
#include "Platform/UIKit/StyleEngine.hpp"

namespace nqv {

namespace ui = platform::ui;

bool AppDelegate::didFinishLaunching(ui::Application& application, const nlohmann::json& launchOptions) {
    // 1. Crash reporting, with the configuration's identifier; off without one.
    auto& crashReporter = platform::CrashReporter::shared();
    crashReporter.configure(AppConfiguration::crashReportIdentifier());
    crashReporter.start();
    launchSteps_.push_back("crashReporter");

    // 2. Playback audio; a refusal changes nothing.
    platform::av::AudioSession::shared().setCategory(platform::av::kAudioSessionCategoryPlayback);
    launchSteps_.push_back("audioSession");

    // 3. The one window, of the main screen's size.
    window_ = std::make_shared<ui::Window>();
    launchSteps_.push_back("window");

    // 4-5. The context, and the cast manager linked with it both ways. Flows it starts to sign a
    // viewer in run the sign-in screens.
    installSignInFlow();
    context_ = ApplicationContext::make();
    launchSteps_.push_back("context");
    auto chromecast = ChromecastManager::make();
    context_->setChromecast(chromecast);
    chromecast->setContext(context_);
    chromecast->setItemResolver(makeChromecastItemResolver(context_));
    launchSteps_.push_back("chromecast");

    // 6. The marketing campaign of the launch URL, before any screen exists.
    std::optional<std::string> launchURL;
    if (launchOptions.is_object()) {
        if (auto url = launchOptions.find(kLaunchOptionsURLKey); url != launchOptions.end() && url->is_string()) {
            launchURL = url->get<std::string>();
        }
    }
    context_->metrics()->extractCampaignFromURL(launchURL);
    launchSteps_.push_back("campaign");

    // 7. A configuration without a service code for the region stops here.
    (void)AppConfiguration::serviceCode();
    launchSteps_.push_back("configuration");

    // 8-10. The root, made the window's root and shown.
    rootViewController_ = RootViewController::initWithApplicationContext(context_);
    launchSteps_.push_back("root");
    application.setRootViewController(*window_, rootViewController_);
    window_->makeKeyAndVisible();
    launchSteps_.push_back("visible");

    // 11. Styles, over everything that exists by now.
    loadDeveloperStylesheet();
    launchSteps_.push_back("stylesheet");

    // 12. The provider list, then the automatic sign-in.
    loadProvidersThenSignIn();
    launchSteps_.push_back("providers");
    return true;
}

void AppDelegate::loadDeveloperStylesheet() {
    window_->setStyleMode(ui::StyleMode::Normal);
    auto& engine = ui::StyleEngine::shared();
    if (auto path = AppConfiguration::developerStylesheetPath()) {
        platform::logFormat(platform::LogLevel::Info, "Developer stylesheet: {}", *path);
        if (auto error = engine.loadStylesheetFromFile(*path, ui::StylesheetOrigin::Application)) {
            platform::logFormat(platform::LogLevel::Warning, "The developer stylesheet was not loaded: {}",
                                error->localizedDescription());
        }
    }
    engine.restyleAllViews();
}

void AppDelegate::loadProvidersThenSignIn() {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    context_->loadAffiliates().done(
        [weak](const std::vector<std::shared_ptr<AffiliateDataModel>>&) {
            auto self = weak.lock();
            if (!self) return;
            self->launchSteps_.push_back("autoLogin");
            // Its outcome reaches the screens through the signed-in flag.
            self->context_->attemptAutoLogin();
        },
        [weak](const platform::ErrorPtr& error) {
            platform::logFormat(platform::LogLevel::Warning, "The provider list did not load: {}",
                                error ? error->localizedDescription() : std::string("unknown error"));
            if (auto self = weak.lock()) self->retryWhenReachable();
        },
        platform::DispatchQueue::main());
}

void AppDelegate::retryWhenReachable() {
    if (retryUsed_) return;
    retryUsed_ = true;
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    bool first = true;
    reachabilityObservation_ = platform::net::Reachability::shared().status().observe(
        [weak, first](const platform::net::ReachabilityStatus& status) mutable {
            // The current state is not a change: wait for the network to come back.
            if (first) {
                first = false;
                return;
            }
            if (status != platform::net::ReachabilityStatus::ReachableViaWiFi &&
                status != platform::net::ReachabilityStatus::ReachableViaWWAN) {
                return;
            }
            platform::DispatchQueue::main()->async([weak] {
                auto self = weak.lock();
                if (!self || !self->reachabilityObservation_.isActive()) return;
                self->reachabilityObservation_.dispose();
                self->loadProvidersThenSignIn();
            });
        });
}

}  // namespace nqv
