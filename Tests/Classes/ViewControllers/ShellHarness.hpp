#pragma once
// The shell on a window against the stand-in: a fresh process, the context with its cast manager,
// the root made the window's root and shown, on the run loop's virtual clock. `settle()` runs until
// no work is queued, no request is in flight and transitions and fades have ended.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/ViewControllers/PlaceholderViewController.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/StyleEngine.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"
#include "Tests/Support/ScopedDevice.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Tests/Support/StandInFixture.hpp"

namespace nqv::testing {

// Keeps the addresses handed to the platform to open outside the application.
class RecordingOpener : public platform::ui::URLOpener {
public:
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

inline void settleShell(double step = 0.5) {
    auto& loop = platform::RunLoop::main();
    for (int quiet = 0; quiet < 2;) {
        loop.runUntilIdle();
        if (NQVNetworking::requestsInFlight() > 0) {
            quiet = 0;
            ASSERT_TRUE(loop.runUntil([] { return NQVNetworking::requestsInFlight() == 0; }, 20)) << "requests hang";
            continue;
        }
        loop.advance(step);
        loop.runUntilIdle();
        if (NQVNetworking::requestsInFlight() == 0) ++quiet;
    }
}

// Stores the device-registration token of the stand-in's viewer "U1", valid for a day.
inline void storeViewerToken() {
    DeviceRegistrationToken token;
    token.token = "DEVREG-STORED";
    token.userTkey = "U1";
    token.authnDataElement = "AUTHN-STORED";
    token.expirationTime = std::chrono::system_clock::now() + std::chrono::hours(24);
    token.affiliateCode = "CABLECO";
    QXSessionUtils::saveDeviceRegistrationToken(token);
}

// Signs a viewer in as the launch does, with a stored device-registration token.
inline void signInWithStoredToken(ApplicationContext& context) {
    storeViewerToken();
    bool done = false;
    auto handle = context.attemptAutoLogin().finally([&done] { done = true; }, platform::DispatchQueue::main());
    for (int round = 0; round < 50 && !done; ++round) settleShell();
    ASSERT_TRUE(context.isSignedIn());
}

// Signs the stand-in's viewer in and loads the watchlist, which gives the session its last played
// programme; the signed-in flag is written again so that the screens ask once more.
inline void signInWithLastPlayed(ApplicationContext& context) {
    signInWithStoredToken(context);
    auto session = context.session();
    ASSERT_NE(session, nullptr);
    QXDeviceSessionPtr device;
    context.deviceSession().then(
        [&device](const QXDeviceSessionPtr& value) -> None {
            device = value;
            return {};
        },
        platform::DispatchQueue::main());
    settleShell();
    ASSERT_NE(device, nullptr);
    session->loadWatchlistWithDeviceSession(device, WatchlistLoad::Force);
    settleShell();
    ASSERT_NE(session->lastPlayed(), nullptr);
    context.setSignedIn(true);
    settleShell();
}

class ShellHarness {
public:
    explicit ShellHarness(platform::UserInterfaceIdiom idiom = platform::UserInterfaceIdiom::Phone)
        : device_(idiom) {
        platform::ui::AlertCenter::shared().resetForTesting();
        platform::ui::StyleEngine::shared().start();
        context = ApplicationContext::make();
        chromecast = ChromecastManager::make();
        context->setChromecast(chromecast);
        chromecast->setContext(context);
        root = RootViewController::initWithApplicationContext(context);
        window = std::make_shared<platform::ui::Window>();
        platform::ui::Application::shared().setRootViewController(*window, root);
        window->makeKeyAndVisible();
        settle();
    }
    ~ShellHarness() {
        // The screens go off screen first, as when the window loses its root: they stop the
        // timers they started (a pending page-view timer keeps its recorder until it fires).
        // Screens presented over the root (search, the player) go first.
        if (root->presentedViewController()) {
            root->dismissViewController(platform::ui::Animated::No);
            settleShell();
        }
        platform::ui::Application::shared().setRootViewController(*window, nullptr);
        platform::ui::Application::shared().resetForTesting();
        platform::ui::AlertCenter::shared().resetForTesting();
        root.reset();
        window.reset();
        platform::RunLoop::main().runUntilIdle();
    }

    void settle() {
        settleShell();
        window->layoutIfNeeded();
    }
    // The screen class (a place holder's stand-in name) on top of a navigation controller.
    static std::string topClass(const platform::ui::NavigationController& navigation) {
        auto top = navigation.topViewController();
        return top ? top->className() : "(none)";
    }
    // The image names of a screen's right-hand buttons, in order.
    static std::vector<std::string> rightButtonImages(platform::ui::ViewController& screen) {
        std::vector<std::string> names;
        for (const auto& item : screen.navigationItem().rightBarButtonItems()) {
            if (item->image()) names.push_back(item->image()->name());
            else if (item->customView()) names.push_back(item->customView()->accessibilityIdentifier());
            else names.push_back("?");
        }
        return names;
    }

    FreshProcess process;
    StandInFixture standIn;
    platform::VirtualTimeScope clock;
    ScopedDevice device_;
    std::shared_ptr<ApplicationContext> context;
    std::shared_ptr<ChromecastManager> chromecast;
    std::shared_ptr<RootViewController> root;
    std::shared_ptr<platform::ui::Window> window;
};

}  // namespace nqv::testing
