#include "Tests/Support/StandInFixture.hpp"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Tests/Support/ProcessState.hpp"

namespace nqv::testing {
namespace {

constexpr const char* kPortVariable = "NQVQX_STANDIN_PORT";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreVariable(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

void restoreSetting(const char* key, const std::optional<std::string>& value) {
    auto& defaults = platform::UserDefaults::standard();
    if (value) defaults.setString(key, *value);
    else defaults.removeObjectForKey(key);
}

// Stops the shared server when the test run ends, before the process's statics go: its worker
// threads must not answer a late request while what they read is being destroyed.
class StopSharedServer : public ::testing::Environment {
public:
    explicit StopSharedServer(standin::StandInServer* server) : server_(server) {}
    void TearDown() override { server_->stop(); }

private:
    standin::StandInServer* server_;
};

}  // namespace

standin::StandInServer& StandInFixture::server() {
    // Kept for the whole run: stopping and starting a server per test costs more than the tests.
    static auto* shared = [] {
        auto* server = new standin::StandInServer();
        if (!server->start()) ADD_FAILURE() << "the stand-in did not start";
        ::testing::AddGlobalTestEnvironment(new StopSharedServer(server));
        return server;
    }();
    return *shared;
}

StandInFixture::StandInFixture(const std::string& region) {
    savedPort_ = variable(kPortVariable);
    auto& defaults = platform::UserDefaults::standard();
    savedEnvironment_ = defaults.stringForKey(kSettingsKeyEnvironment);
    savedRegion_ = defaults.stringForKey(kSettingsKeyRegion);
    ::setenv(kPortVariable, std::to_string(server().port()).c_str(), 1);
    defaults.setString(kSettingsKeyEnvironment, kServerEnvironment_Dev);
    defaults.setString(kSettingsKeyRegion, region);
    NQVNetworking::setResourceVariableFiller(
        [](const std::string& text) { return QXUrlRegistry::replaceVariablesInString(text); });
    reset();
}

StandInFixture::~StandInFixture() {
    restoreVariable(kPortVariable, savedPort_);
    restoreSetting(kSettingsKeyEnvironment, savedEnvironment_);
    restoreSetting(kSettingsKeyRegion, savedRegion_);
    // Written back too, so that a later fresh start does not find this fixture's settings.
    platform::UserDefaults::standard().synchronize();
    AppConfiguration::resetForTesting();
    QXUrlRegistry::resetForTesting();
}

void StandInFixture::reset() {
    auto& standIn = server();
    standIn.clearRoutes();
    // A request an earlier test left held is let go (its client is gone or no longer waits).
    standIn.releaseStalledRequests();
    standIn.clearRequests();
    standIn.sessionServices().reset();
    platform::net::CookieJar::shared()->removeAllCookies();
    // The settings just written must reach the configuration, as at a fresh start.
    platform::UserDefaults::standard().synchronize();
    ProcessState::resetAll();
}

std::size_t StandInFixture::requestsFor(const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : server().requests()) count += request.path == path ? 1 : 0;
    return count;
}

std::vector<standin::RecordedRequest> StandInFixture::requestsEndingWith(const std::string& pathEnd) {
    std::vector<standin::RecordedRequest> found;
    for (auto& request : server().requests()) {
        if (request.path.size() >= pathEnd.size() &&
            request.path.compare(request.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) {
            found.push_back(std::move(request));
        }
    }
    return found;
}

void StandInFixture::replyWith(const std::string& method, const std::string& path, const std::string& body,
                               const std::string& contentType) {
    standin::CannedReply reply;
    reply.contentType = contentType;
    reply.body = body;
    server().setReply(method, path, std::move(reply));
}

}  // namespace nqv::testing
