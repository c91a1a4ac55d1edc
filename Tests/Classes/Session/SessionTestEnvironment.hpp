/*
 * A gtest base fixture for session tests that gives each test a new FreshProcess and then a new
 * StandInFixture, and tears them down in reverse order after draining the main run loop. The suite
 * keeps one pointer to the fixture's shared server, and static helpers read recorded requests and
 * script replies through StandInFixture. Further helpers install a two-entry provider list into
 * UserDataModel, build a QXSession with a current user and make a DeviceRegistrationToken with
 * fixed values.
 */
#pragma once
// Test support for the session: a fresh process in the "Dev" environment talking to the tests'
// stand-in on loopback, with no stored token, provider list, countries or cookies.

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
#include "Tests/Support/Settle.hpp"
#include "Tests/Support/StandInFixture.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::session_testing {

using testing::settle;
using testing::Settled;

class SessionTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test reaches the same server through this
    // pointer rather than through the per-test standIn.
    static void SetUpTestSuite() { server = &testing::StandInFixture::server(); }

    void SetUp() override {
        // FreshProcess is created first and the StandInFixture second; TearDown resets them in the
        // opposite order, so the fixture is gone before the process restores the saved environment
        // variables.
        process = std::make_unique<testing::FreshProcess>();
        standIn = std::make_unique<testing::StandInFixture>();
    }

    void TearDown() override {
        // Draining pending main-loop work first lets callbacks queued by the test run while both
        // the fixture and the fresh process still exist.
        platform::RunLoop::main().runUntilIdle();
        standIn.reset();
        process.reset();
    }

    // Requests whose path ends with the text, in order of arrival.
    static std::vector<standin::RecordedRequest> requestsTo(const std::string& pathEnd) {
        return testing::StandInFixture::requestsEndingWith(pathEnd);
    }

    static void replyWith(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& contentType = "application/json") {
        testing::StandInFixture::replyWith(method, path, body, contentType);
    }

    // The stand-in's providers, installed as the launch-time load would.
    static void installProviders() {
        std::vector<std::shared_ptr<QXAffiliate>> records;
        // Two providers, CABLECO in US and SATCO in BR, each pointing through RecordRef at its own
        // QXCountry record.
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
        // Replaces the process-wide list that UserDataModel reads; TearDown here does not clear
        // it.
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

    // Every field is fixed except the provider code, so a test can make a token that matches or
    // differs from the session's provider; the expiry is built from a count of seconds since the
    // Unix epoch.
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
    std::unique_ptr<testing::StandInFixture> standIn;
};

// The inline definition gives the static member one definition across every test file that
// includes this header; it stays null until SetUpTestSuite runs.
inline standin::StandInServer* SessionTest::server = nullptr;

}  // namespace nqv::session_testing
