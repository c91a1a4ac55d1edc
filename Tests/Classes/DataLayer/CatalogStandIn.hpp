/*
 * Starts a loopback server on a free port with the default catalogue data, points the development
 * environment at it, and puts everything back when the fixture is destroyed. The constructor saves
 * the old `NQVQX_STANDIN_PORT` variable and environment setting, writes the server's port and the
 * development environment, and then resets `AppConfiguration` and `QXUrlRegistry` so they read the
 * new values. It also routes networking's resource variable filling through the registry. The
 * destructor restores or removes what was saved and resets both again. `Settled` and `waitFor` let
 * a test block on a promise by running the main run loop until the promise settles or the timeout
 * passes.
 */
#pragma once
// A stand-in on a free loopback port serving the catalogue documents (rewritten for its port),
// with the development environment's services pointed at it for the life of the fixture.

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "App/AppMain.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::testing {

class CatalogStandIn {
public:
    // If the server fails to start, the test records a failure and returns before any variable or
    // setting is changed.
    CatalogStandIn() {
        std::string error;
        // Port 0 lets the system choose a free port, so parallel runs do not clash.
        standIn_ = app::LocalStandIn::start(0, standin::StandInServer::defaultDataDirectory(), error);
        if (!standIn_) {
            ADD_FAILURE() << error;
            return;
        }
        // Any earlier port is saved so the destructor can restore it instead of simply unsetting
        // it.
        if (const char* saved = std::getenv("NQVQX_STANDIN_PORT")) savedPort_ = saved;
        ::setenv("NQVQX_STANDIN_PORT", std::to_string(standIn_->port()).c_str(), 1);
        savedEnvironment_ = platform::UserDefaults::standard().stringForKey(kSettingsKeyEnvironment);
        platform::UserDefaults::standard().setString(kSettingsKeyEnvironment, kServerEnvironment_Dev);
        // The configuration and registry are reset only after both the port and the environment
        // are written, so the next lookup reads both.
        AppConfiguration::resetForTesting();
        QXUrlRegistry::resetForTesting();
        // Resource texts in networking are filled with no call parameters, so only the service and
        // platform codes and the domains file apply.
        NQVNetworking::setResourceVariableFiller(
            [](const std::string& text) { return QXUrlRegistry::replaceVariablesInString(text); });
    }
    // The destructor restores each value, or removes it if there was none, and then resets so
    // later tests read the restored settings.
    ~CatalogStandIn() {
        if (savedPort_) ::setenv("NQVQX_STANDIN_PORT", savedPort_->c_str(), 1);
        else ::unsetenv("NQVQX_STANDIN_PORT");
        if (savedEnvironment_) platform::UserDefaults::standard().setString(kSettingsKeyEnvironment, *savedEnvironment_);
        else platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyEnvironment);
        AppConfiguration::resetForTesting();
        QXUrlRegistry::resetForTesting();
    }

    standin::StandInServer& server() { return standIn_->server(); }
    std::string urlFor(const std::string& path) { return server().urlFor(path); }

    // Runs the main run loop until the condition holds (real network work on loopback).
    static bool runUntil(const std::function<bool()>& condition, double timeout = 20) {
        return platform::RunLoop::main().runUntil(condition, timeout);
    }

    // The requests made so far for one path.
    std::size_t requestsFor(const std::string& path) {
        std::size_t count = 0;
        // A path counts only if it matches exactly, so a path that merely ends the same way is not
        // included.
        for (const auto& request : server().requests()) count += request.path == path ? 1 : 0;
        return count;
    }

private:
    std::unique_ptr<app::LocalStandIn> standIn_;
    std::optional<std::string> savedPort_;
    std::optional<std::string> savedEnvironment_;
};

// Waits for a promise and gives its value or error.
template <typename T>
struct Settled {
    // Stays false if the timeout passes first; the other fields then keep their defaults.
    bool settled = false;
    // Default-constructed when the promise rejects or never settles.
    T value{};
    platform::ErrorPtr error;
    // Records which thread ran the callback that settled the result.
    bool onMainThread = false;
};

template <typename T>
Settled<T> waitFor(const Promise<T>& promise, double timeout = 20) {
    // The result is shared with both callbacks, so they can write to it while this function waits.
    auto result = std::make_shared<Settled<T>>();
    auto handle = promise.done(
        [result](const T& value) {
            result->value = value;
            result->onMainThread = platform::isMainThread();
            result->settled = true;
        },
        [result](const platform::ErrorPtr& error) {
            result->error = error;
            result->onMainThread = platform::isMainThread();
            result->settled = true;
        },
        platform::DispatchQueue::main());
    // If the promise never settles, the loop stops at the timeout and the unsettled copy is
    // returned.
    platform::RunLoop::main().runUntil([result] { return result->settled; }, timeout);
    return *result;
}

}  // namespace nqv::testing
