// The recorder's view of the context follows the context as it stands and answers with nothing
// once the context is gone.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Context/ApplicationVideoMetricsContext.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tests/Support/StandInFixture.hpp"

namespace nqv {
namespace {

using testing::settle;

TEST(ApplicationVideoMetricsContextTests, ReadsTheContextAsItStands) {
    auto context = ApplicationContext::make();
    ApplicationVideoMetricsContext view(context);

    EXPECT_EQ(view.metrics(), context->metrics());
    EXPECT_TRUE(static_cast<bool>(view.businessIntelligenceLogger()));
    auto user = settle(view.loadCurrentUser());
    ASSERT_TRUE(user.isSettled);
    EXPECT_EQ(user.value, nullptr);  // signed out

    EXPECT_FALSE(view.isCastPlaying());  // no cast manager
    auto chromecast = ChromecastManager::make();
    context->setChromecast(chromecast);
    chromecast->state().set({.playing = true});
    EXPECT_TRUE(view.isCastPlaying());
}

TEST(ApplicationVideoMetricsContextTests, AnswersWithNothingOnceTheContextIsGone) {
    auto context = ApplicationContext::make();
    ApplicationVideoMetricsContext view(context);
    context.reset();

    EXPECT_EQ(view.metrics(), nullptr);
    EXPECT_FALSE(static_cast<bool>(view.businessIntelligenceLogger()));
    EXPECT_FALSE(view.isCastPlaying());
    auto user = settle(view.loadCurrentUser());
    ASSERT_TRUE(user.isSettled);
    EXPECT_EQ(user.value, nullptr);
}

}  // namespace
}  // namespace nqv
