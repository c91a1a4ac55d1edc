/*
 * Checks two conversions. An error record from a reply (QXErrorResponseInfo) becomes a platform
 * error with a fixed domain, a numeric code, the record's message as its description and a
 * userInfo holding the service code text. A QXRegisterDeviceTokenResponse archives to JSON and
 * back through encodeWithCoder and initWithCoder.
 */
#include <gtest/gtest.h>

#include "Classes/QXResponses/NSError+QXErrorResponseInfo.hpp"
#include "Classes/QXResponses/QXErrorResponses.hpp"
#include "Classes/QXResponses/QXRegisterDeviceTokenResponse+Coding.hpp"

namespace nqv {
namespace {

TEST(NSErrorQXErrorResponseInfoTests, OneErrorRecordBecomesTheSharedServiceError) {
    QXErrorResponseInfo info;
    info.code = "1001";
    info.message = "The user name or password is not correct.";
    info.guid = "G-1";
    info.title = "Sign-in failed";
    auto error = nqvErrorWithQXErrorResponseInfo(info);
    EXPECT_EQ(error->domain, "com.nqv");
    EXPECT_EQ(error->code, 2125121001);
    EXPECT_EQ(error->localizedDescription(), "The user name or password is not correct.");
    EXPECT_EQ(error->userInfo, (nlohmann::json{{platform::kLocalizedDescriptionKey, "The user name or password is not correct."},
                                               {"kNQVErrorResponseCode", "1001"}}));
    EXPECT_FALSE(nqv_wasCanceled(error));
}

TEST(NSErrorQXErrorResponseInfoTests, AMissingFieldIsLeftOutOfTheUserInfo) {
    QXErrorResponseInfo info;
    info.code = "1001";
    auto error = nqvErrorWithQXErrorResponseInfo(info);
    EXPECT_EQ(error->userInfo, (nlohmann::json{{"kNQVErrorResponseCode", "1001"}}));
    // Even without a message, the error still has a non-empty description.
    EXPECT_FALSE(error->localizedDescription().empty());
}

TEST(QXRegisterDeviceTokenCodingTests, ArchivingKeepsTheFiveFieldsAndAbsentOnes) {
    QXRegisterDeviceTokenResponse token;
    token.userTkey = "U1";
    token.token = "DEVREG-1";
    token.expirationTime = platform::dateWithTimeIntervalSince1970(1430481600.5);
    token.responseType = "OK";  // the inherited envelope fields are not archived
    auto archive = encodeWithCoder(token);
    // The date archives as an object with a "$date" number of seconds that keeps the fraction.
    // Fields that are absent are left out of the archive entirely.
    EXPECT_EQ(archive, (nlohmann::json{{"userTkey", "U1"}, {"token", "DEVREG-1"}, {"expirationTime", {{"$date", 1430481600.5}}}}));
    auto restored = initWithCoder(archive);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->userTkey, token.userTkey);
    EXPECT_EQ(restored->token, token.token);
    EXPECT_EQ(restored->expirationTime, token.expirationTime);
    EXPECT_FALSE(restored->authnDataElement);
    EXPECT_FALSE(restored->affiliateCode);
    EXPECT_FALSE(restored->responseType);
    // An archive that is not an object restores nothing.
    EXPECT_FALSE(initWithCoder(nlohmann::json::array()));

    // An archive from before dates had their JSON form holds the bare number.
    auto older = initWithCoder(nlohmann::json{{"token", "DEVREG-1"}, {"expirationTime", 1430481600.5}});
    ASSERT_TRUE(older);
    // The bare number and the "$date" form restore the same instant.
    EXPECT_EQ(older->expirationTime, token.expirationTime);
}

}  // namespace
}  // namespace nqv
