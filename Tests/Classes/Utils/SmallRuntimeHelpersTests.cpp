/*
 * Unit tests for two small helpers: TapLocationProcessor, which tells whether a tap's vertical
 * position falls in the bottom metadata band, and ProtocolMembership, which answers whether a
 * selector belongs to a protocol descriptor, following inherited protocols and logging null
 * arguments.
 */
#include <gtest/gtest.h>

#include "Classes/Utils/ProtocolMembership.hpp"
#include "Classes/Utils/TapLocationProcessor.hpp"
#include "Platform/Foundation/SystemLog.hpp"

using namespace nqv;

TEST(TapLocationProcessor, TheBottomFifthIsTheMetadataBand) {
    struct Case {
        double y;
        std::optional<double> height;
        std::int64_t expected;
    };
    // With height 200 the band is y above 160 (200 × 4/5): 161 and 200 give 1, while 160 and 0
    // give 0. With no height, y of 1 gives 1 and 0 gives 0.
    for (const auto& c : {Case{161, 200, 1}, Case{160, 200, 0}, Case{0, 200, 0}, Case{200, 200, 1}, Case{1, std::nullopt, 1},
                          Case{0, std::nullopt, 0}}) {
        EXPECT_EQ(TapLocationProcessor::locationOfTap(c.y, c.height), c.expected) << c.y;
    }
}

TEST(ProtocolMembership, FindsRequiredOptionalAndInheritedDeclarations) {
    // The first list holds the required selectors and the second the optional one; inheriting the
    // root object protocol is what makes respondsToSelector: a member.
    ProtocolDescriptor selection{"TestSelectionDelegate",
                                 {"itemSelected:fromItem:", "playVideo:preview:metricsDetails:"},
                                 {"viewControllerForItem:fromItem:"},
                                 {},
                                 {},
                                 {&ProtocolMembership::rootObjectProtocol()}};
    // Registering the descriptor is what lets protocolNamed find it by name below.
    ProtocolMembership::registerProtocol(&selection);
    const std::string required = "playVideo:preview:metricsDetails:", optional = "viewControllerForItem:fromItem:",
                      inherited = "respondsToSelector:", unknown = "launchRockets:";
    EXPECT_TRUE(ProtocolMembership::protocol(&selection, &required));
    EXPECT_TRUE(ProtocolMembership::protocol(&selection, &optional));
    EXPECT_TRUE(ProtocolMembership::protocol(&selection, &inherited));
    EXPECT_FALSE(ProtocolMembership::protocol(&selection, &unknown));
    EXPECT_TRUE(ProtocolMembership::protocolNamed("TestSelectionDelegate", &required));
}

TEST(ProtocolMembership, MissingArgumentsAreReportedAndAnsweredFalse) {
    // The capture collects log lines so the message for each null argument can be checked; null
    // arguments and an unknown protocol name answer false rather than stopping the test.
    platform::ScopedLogCapture log;
    const std::string selector = "hash";
    EXPECT_FALSE(ProtocolMembership::protocol(nullptr, &selector));
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: protocol"));
    EXPECT_FALSE(ProtocolMembership::protocol(&ProtocolMembership::rootObjectProtocol(), nullptr));
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: selector"));
    EXPECT_FALSE(ProtocolMembership::protocolNamed("NoSuchProtocol", &selector));
}
