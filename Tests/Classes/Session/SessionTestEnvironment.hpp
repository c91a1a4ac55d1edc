#pragma once
// Test support for the session: a fresh process in the "Dev" environment talking to an
// in-process stand-in on loopback, with no stored token, provider list, countries or cookies,
// and helpers that wait on the main run loop for a promise to settle.

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/AffiliateErrorListDataModel.hpp"
#include "Classes/DataModels/AffiliateListDataModel.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::session_testing {

template <typename T>
struct Settled {
    bool isSettled = false;
    T value{};
    platform::ErrorPtr error;
};

// Waits on the main run loop (real network work on loopback) for the promise to settle.
template <typename T>
Settled<T> settle(const Promise<T>& promise, double timeoutSeconds = 20) {
    auto result = std::make_shared<Settled<T>>();
    promise.done(
        [result](const T& value) {
            result->value = value;
            result->isSettled = true;
        },
        [result](const platform::ErrorPtr& error) {
            result->error = error;
            result->isSettled = true;
        },
        platform::DispatchQueue::main());
    platform::RunLoop::main().runUntil([&] { return result->isSettled; }, timeoutSeconds);
    EXPECT_TRUE(result->isSettled) << "the promise did not settle";
    return *result;
}

class SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new standin::StandInServer();
        ASSERT_TRUE(server->start());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        process = std::make_unique<testing::FreshProcess>();
        auto& defaults = platform::UserDefaults::standard();
        defaults.setString("region", "US");
        defaults.setString("environment", "Dev");
        ::setenv("NQVQX_STANDIN_PORT", std::to_string(server->port()).c_str(), 1);
        process->restart();
        server->clearRoutes();
        server->clearRequests();
        server->sessionServices().reset();
        platform::net::CookieJar::shared()->removeAllCookies();
        platform::ui::AlertCenter::shared().resetForTesting();
        UserDataModel::setAffiliateList(nullptr);
        QXCountryExtensions::resetForTesting();
        AffiliateErrorListDataModel::resetForTesting();
    }

    void TearDown() override {
        platform::RunLoop::main().runUntilIdle();
        platform::ui::AlertCenter::shared().resetForTesting();
        process.reset();
    }

    // Requests whose path ends with the text, in order of arrival.
    static std::vector<standin::RecordedRequest> requestsTo(const std::string& pathEnd) {
        std::vector<standin::RecordedRequest> found;
        for (auto& request : server->requests()) {
            if (request.path.size() >= pathEnd.size() &&
                request.path.compare(request.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) {
                found.push_back(std::move(request));
            }
        }
        return found;
    }

    static void replyWith(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& contentType = "application/json") {
        standin::CannedReply reply;
        reply.contentType = contentType;
        reply.body = body;
        server->setReply(method, path, std::move(reply));
    }

    // The stand-in's providers, installed as the launch-time load would.
    static void installProviders() {
        std::vector<std::shared_ptr<QXAffiliate>> records;
        for (auto [code, name, countryName, countryCode] :
             {std::tuple{"CABLECO", "Cable Co", "United States", "US"}, std::tuple{"SATCO", "Sat Co", "Brazil", "BR"}}) {
            auto country = std::make_shared<QXCountry>();
            country->name = countryName;
            country->code = countryCode;
            auto record = std::make_shared<QXAffiliate>();
            record->code = code;
            record->name = name;
            record->country = RecordRef<QXCountry>(country);
            records.push_back(record);
        }
        auto list = std::make_shared<AffiliateListDataModel>();
        list->setQXAffiliates(records);
        UserDataModel::setAffiliateList(list);
    }

    // A session of the stand-in's viewer "U1" with the provider "CABLECO".
    static QXSessionPtr signedInSession(const std::string& userTkey = "U1") {
        auto session = QXSession::make();
        auto user = std::make_shared<UserDataModel>();
        user->setTkey(userTkey);
        auto affiliate = std::make_shared<AffiliateDataModel>();
        affiliate->setCode(std::string("CABLECO"));
        affiliate->setName(std::string("Cable Co"));
        user->setAffiliate(affiliate);
        session->setCurrentUser(user);
        return session;
    }

    static DeviceRegistrationToken storedToken(const std::string& affiliateCode = "CABLECO") {
        DeviceRegistrationToken token;
        token.token = "DEVREG-OLD";
        token.userTkey = "U1";
        token.authnDataElement = "AUTHN-OLD";
        token.expirationTime = std::chrono::system_clock::from_time_t(1430481600);
        token.affiliateCode = affiliateCode;
        return token;
    }

    static standin::StandInServer* server;
    std::unique_ptr<testing::FreshProcess> process;
};

inline standin::StandInServer* SessionTest::server = nullptr;

}  // namespace nqv::session_testing
