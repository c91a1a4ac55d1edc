// A remember-me token whose expiration time the reply gives beyond the clock's range (in
// milliseconds, or huge) is stored with the expiry clamped, not wrapped into the past.

#include <gtest/gtest.h>

#include "Classes/Context/AlertViewPresenter.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

class QXSessionTokenExpiryTest : public SessionTest {};

TEST_F(QXSessionTokenExpiryTest, AnExpirationTimeBeyondTheClockIsClamped) {
    for (double expiration : {1893456000000.0, 1e300}) {
        SCOPED_TRACE(expiration);
        installProviders();
        QXSessionUtils::saveDeviceRegistrationToken(storedToken());
        nlohmann::json login = {{"affiliateErrorCode", ""},
                                {"affiliateCode", "CABLECO"},
                                {"rememberMeToken",
                                 {{"userTkey", "U1"}, {"authnDataElement", "A9"}, {"token", "DEVREG-9"},
                                  {"expirationTime", expiration}}}};
        replyWith("POST", "/qx/NQV/login/mobile/CABLECO", nlohmann::json{{"clientLoginRequest", login}}.dump());
        settle(QXSession::attemptAutoLogin(std::make_shared<AlertViewPresenter>()));
        auto stored = QXSessionUtils::loadRegisterDeviceToken();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->token, "DEVREG-9");
        ASSERT_TRUE(stored->expirationTime);
        EXPECT_GT(*stored->expirationTime, std::chrono::system_clock::now() + std::chrono::years(200));
    }
}

}  // namespace
}  // namespace nqv::session_testing
