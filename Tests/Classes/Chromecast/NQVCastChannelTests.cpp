// The custom channel to the receiver stand-in over TLS on loopback: requests left pending when the
// connection goes, a request the cast layer cannot send, and how an answer's request number is
// matched.
#include <gtest/gtest.h>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tools/StandIn/CastReceiverStandIn.hpp"

namespace nqv {
namespace {

using standin::CastReceiverStandIn;

// Each test starts connected and ready, holding the manager's custom channel, which must have no
// pending requests.
class NQVCastChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        CastReceiverStandIn::Options options;
        options.applicationIDs = {kNQVChromecastID};
        receiver = std::make_unique<CastReceiverStandIn>(options);
        ASSERT_TRUE(receiver->start());
        platform::cast::setConfiguredDevices({receiver->device()});
        manager = ChromecastManager::make();
        auto connected = testing::settle(manager->connectToDevice(receiver->device()));
        ASSERT_TRUE(connected.isSettled && !connected.error);
        ASSERT_TRUE(testing::runUntil([&] { return manager->state().value().ready; }, 10));
        channel = manager->connection()->nqvChannel();
        ASSERT_EQ(channel->pendingRequestCount(), 0u);
    }
    // Disconnects and clears the devices before stopping the receiver, then runs callbacks posted
    // during teardown so none reaches the next test.
    void TearDown() override {
        channel.reset();
        manager->disconnect();
        manager.reset();
        platform::cast::setConfiguredDevices({});
        receiver->stop();
        platform::RunLoop::main().runUntilIdle();
    }
    // A request the receiver leaves unanswered, and its number as it went out.
    std::pair<Promise<nlohmann::json>, std::int64_t> unansweredRequest() {
        // While the receiver ignores custom requests the request stays pending; its number is read
        // back from the message the receiver got.
        receiver->setIgnoresCustomRequests(true);
        const auto sentBefore = receiver->customMessagesReceived().size();
        auto promise = channel->loadAssetDetail();
        // Waits until the new message has arrived, so the number parsed next belongs to this
        // request.
        EXPECT_TRUE(testing::runUntil([&] { return receiver->customMessagesReceived().size() > sentBefore; }, 10));
        const auto sent = nlohmann::json::parse(receiver->customMessagesReceived().back());
        // Ignoring is switched off again so later messages are handled, while this request stays
        // pending.
        receiver->setIgnoresCustomRequests(false);
        return {promise, sent.at("requestID").get<std::int64_t>()};
    }
    // Attaches handlers on the main queue and drains the run loop once, reporting whether the
    // promise had already settled without waiting for any timeout; the flag is shared so the
    // handlers may outlive this call.
    static bool isSettledNow(const Promise<nlohmann::json>& promise) {
        auto settled = std::make_shared<bool>(false);
        auto handle = promise.done([settled](const nlohmann::json&) { *settled = true; },
                                   [settled](const platform::ErrorPtr&) { *settled = true; }, platform::DispatchQueue::main());
        platform::RunLoop::main().runUntilIdle();
        return *settled;
    }

    platform::VirtualTimeScope time;
    std::unique_ptr<CastReceiverStandIn> receiver;
    ChromecastManagerPtr manager;
    std::shared_ptr<NQVCastChannel> channel;
};

TEST_F(NQVCastChannelTest, TheDeviceDroppingTheConnectionRejectsEveryPendingRequestWithCodeTwo) {
    std::vector<Promise<nlohmann::json>> pending;
    // Three requests are sent, each under its own number.
    for (int i = 0; i < 3; ++i) pending.push_back(unansweredRequest().first);
    EXPECT_EQ(channel->pendingRequestCount(), 3u);

    // Dropping the connection rejects every pending request with the disconnect code and empty
    // info, and clears them all from the channel.
    receiver->dropConnections();
    for (const auto& promise : pending) {
        auto settled = testing::settle(promise, 10);
        ASSERT_TRUE(settled.error);
        EXPECT_EQ(settled.error->domain, kNQVCastChannelErrorDomain);
        EXPECT_EQ(settled.error->code, kNQVCastChannelErrorDisconnected);
        EXPECT_TRUE(settled.error->userInfo.is_null() || settled.error->userInfo.empty());
    }
    EXPECT_EQ(channel->pendingRequestCount(), 0u);
}

TEST_F(NQVCastChannelTest, TheReceiverApplicationEndingRejectsPendingRequestsAndLaterSendsAreRefused) {
    auto pending = unansweredRequest().first;
    // Ending the receiver application rejects the pending request with the same disconnect code.
    receiver->endApplication();
    auto dropped = testing::settle(pending, 10);
    ASSERT_TRUE(dropped.error);
    EXPECT_EQ(dropped.error->code, kNQVCastChannelErrorDisconnected);

    // With no application session the cast layer refuses the text: code 3, the request as its info.
    auto refused = testing::settle(channel->loadAssetDetail(), 10);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain, kNQVCastChannelErrorDomain);
    EXPECT_EQ(refused.error->code, kNQVCastChannelErrorNotSent);
    EXPECT_EQ(refused.error->userInfo.value("type", ""), "ASSET_DETAILS");
    EXPECT_TRUE(refused.error->userInfo.contains("requestID") && refused.error->userInfo["requestID"].is_number_integer());
    EXPECT_EQ(refused.error->userInfo.size(), 2u);
    EXPECT_EQ(channel->pendingRequestCount(), 0u) << "a refused request is not stored";
}

TEST_F(NQVCastChannelTest, AnAnswersRequestNumberMatchesOnlyAsANumber) {
    auto [pending, requestID] = unansweredRequest();

    // The receiver sends the number back as it came: as text it matches no request.
    ASSERT_FALSE(channel->sendDictionaryMessage({{"type", "ASSET_DETAILS"}, {"requestID", std::to_string(requestID)}}));
    const auto answersBefore = receiver->customMessagesReceived().size();
    // Waits until the receiver has the message, then pumps the loop a little longer so the echo
    // can come back.
    ASSERT_TRUE(testing::runUntil([&] { return receiver->customMessagesReceived().size() > answersBefore; }, 10));
    testing::runUntil([] { return false; }, 0.2);
    // The text form matched nothing: the request is still unsettled and still counted.
    EXPECT_FALSE(isSettledNow(pending));
    EXPECT_EQ(channel->pendingRequestCount(), 1u);

    // The same number as a number settles it with the whole answer, and only once.
    ASSERT_FALSE(channel->sendDictionaryMessage({{"type", "ASSET_DETAILS"}, {"requestID", requestID}}));
    auto answered = testing::settle(pending, 10);
    ASSERT_FALSE(answered.error);
    // The promise's value is the whole answer, not just a field of it.
    EXPECT_EQ(answered.value["requestID"], requestID);
    EXPECT_EQ(answered.value["type"], "ASSET_DETAILS");
    EXPECT_EQ(channel->pendingRequestCount(), 0u);
}

// An equal value written as a double still matches, so numbers are compared by value; text, null,
// a different number and a fraction off by 0.5 do not match.
TEST_F(NQVCastChannelTest, RequestNumbersInAnswersAreComparedByValue) {
    struct Case {
        const char* name;
        std::function<nlohmann::json(std::int64_t)> requestID;
        bool settles;
    };
    const std::vector<Case> cases = {
        {"integer", [](std::int64_t id) { return nlohmann::json(id); }, true},
        {"the same value written with a fraction", [](std::int64_t id) { return nlohmann::json(double(id)); }, true},
        {"text", [](std::int64_t id) { return nlohmann::json(std::to_string(id)); }, false},
        {"another number", [](std::int64_t id) { return nlohmann::json(id + 1000); }, false},
        {"a fraction", [](std::int64_t id) { return nlohmann::json(double(id) + 0.5); }, false},
        {"null", [](std::int64_t) { return nlohmann::json(nullptr); }, false},
    };
    for (const auto& c : cases) {
        // The count is recorded first because requests that never match stay pending and pile up
        // across the cases.
        const auto before = channel->pendingRequestCount();
        auto [pending, requestID] = unansweredRequest();
        nlohmann::json answer = {{"type", "PLAYERSTATE"}, {"playerState", "APPLICATION_WAITING"}, {"requestID", c.requestID(requestID)}};
        // The answer is fed straight into the channel, without passing through the receiver.
        channel->didReceiveTextMessage(answer.dump());
        EXPECT_EQ(isSettledNow(pending), c.settles) << c.name;
        // A second answer of the same number finds nothing left to settle.
        channel->didReceiveTextMessage(answer.dump());
        // The second answer changes nothing: a matched request stays removed, an unmatched one
        // stays counted, leaving one more than before.
        EXPECT_EQ(channel->pendingRequestCount(), before + (c.settles ? 0u : 1u)) << c.name;
    }
}

}  // namespace
}  // namespace nqv
