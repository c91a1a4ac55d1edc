/*
 * Tests animation on a virtual clock. animate applies final property values at once and records
 * per-layer, per-key animations in the shared AnimationCenter. Their completions fire, in order of
 * end time, as VirtualTimeScope advances. Transactions do the same for standalone layers, and
 * DisplayLink ticks and ImageView frame cycling run on the same clock. The fixture resets the
 * shared AnimationCenter before and after each test, so records and pending completions from one
 * test are cleared before the next.
 */
#include "Platform/UIKit/Animation.hpp"

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/DisplayLink.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {
namespace {

class AnimationTests : public ::testing::Test {
protected:
    void SetUp() override { AnimationCenter::shared().resetForTesting(); }
    void TearDown() override { AnimationCenter::shared().resetForTesting(); }
    // As a member, the scope is built before SetUp runs and destroyed after TearDown, so each
    // test's clock calls go through it.
    VirtualTimeScope time;
};

// alpha reads 0.9 straight after animate and is recorded under the "opacity" key. The completion
// waits until 0.125 + 0.125 = 0.25 and gets finished = true, and the record keeps the duration and
// the finished state.
TEST_F(AnimationTests, FinalValuesApplyAtOnceAndCompletionRunsOnTheClock) {
    View view(Rect(0, 0, 10, 10));
    std::vector<std::pair<double, bool>> completions;
    animate(0.25, [&] { view.setAlpha(0.9); }, [&](bool finished) { completions.push_back({time.now(), finished}); });
    EXPECT_DOUBLE_EQ(view.alpha(), 0.9);
    EXPECT_TRUE(AnimationCenter::shared().isAnimating(view.layer().identifier(), "opacity"));
    time.advance(0.125);
    EXPECT_TRUE(completions.empty());
    time.advance(0.125);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].second);
    EXPECT_DOUBLE_EQ(completions[0].first, 0.25);
    auto record = AnimationCenter::shared().lastAnimation(view.layer().identifier(), "opacity");
    ASSERT_TRUE(record.has_value());
    EXPECT_DOUBLE_EQ(record->duration, 0.25);
    EXPECT_TRUE(record->isFinished);
}

TEST_F(AnimationTests, CompletionsRunInOrderOfTheirEnds) {
    View first, second;
    std::vector<std::string> order;
    animate(0.6, 0, 0, [&] { first.setAlpha(0); }, [&](bool) { order.push_back("fade 0.6"); });
    animate(0.2, 0.1, AnimationOption::kCurveLinear, [&] { second.setFrame(Rect(0, 0, 5, 5)); },
            [&](bool) { order.push_back("move 0.1+0.2"); });
    time.advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"move 0.1+0.2", "fade 0.6"}));
}

// Animating opacity again at 0.1 interrupts the first animation. Its completion runs with false as
// soon as pending work runs, while runUntilIdle leaves the clock at 0.1. The second animation then
// finishes at 0.1 + 0.5 = 0.6 and leaves alpha at 1.
TEST_F(AnimationTests, ALaterAnimationOfTheSamePropertyInterruptsTheEarlierOne) {
    View view;
    std::vector<std::string> events;
    animate(0.5, [&] { view.setAlpha(0); }, [&](bool finished) { events.push_back(finished ? "first finished" : "first interrupted"); });
    time.advance(0.1);
    animate(0.5, [&] { view.setAlpha(1); }, [&](bool finished) { events.push_back(finished ? "second finished" : "second interrupted"); });
    time.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"first interrupted"}));
    EXPECT_NEAR(time.now(), 0.1, 1e-9);
    time.advance(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"first interrupted", "second finished"}));
    EXPECT_DOUBLE_EQ(view.alpha(), 1);
}

// The later animation takes over only opacity, and backgroundColor keeps running. The first
// completion therefore waits its full 0.5 s: nothing at 0.25, then false at 0.5 because one of its
// properties was taken.
TEST_F(AnimationTests, PartlyTakenOverAnimationsEndOnTimeButNotFinished) {
    View view;
    std::optional<bool> result;
    animate(0.5, [&] {
        view.setAlpha(0.5);
        view.setBackgroundColor(Color::black());
    }, [&](bool finished) { result = finished; });
    animate(0.125, [&] { view.setAlpha(1); });
    time.advance(0.25);
    EXPECT_FALSE(result.has_value());
    time.advance(0.25);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

// Neither a zero-duration change nor a block with no changes completes inside animate. The zero
// one completes once pending work runs, and the empty one after its 0.3 s. Both report finished.
// performWithoutAnimation changes alpha without recording an animation.
TEST_F(AnimationTests, EmptyAndUnanimatedChangesStillComplete) {
    View view;
    int completed = 0;
    animate(0, [&] { view.setAlpha(0.2); }, [&](bool finished) { completed += finished; });
    animate(0.3, [] {}, [&](bool finished) { completed += finished; });
    EXPECT_EQ(completed, 0);
    time.runUntilIdle();
    EXPECT_EQ(completed, 1);
    time.advance(0.3);
    EXPECT_EQ(completed, 2);
    performWithoutAnimation([&] { view.setAlpha(0.7); });
    EXPECT_FALSE(AnimationCenter::shared().isAnimating(view.layer().identifier(), "opacity"));
}

// Between begin and commit, setFrame records position and bounds animations that take the
// transaction's duration, timing function and completion block. quiet disables both keys, so it
// records nothing. setDisableActions(true) suppresses animation for every change in the second
// transaction.
TEST_F(AnimationTests, TransactionsAnimateStandaloneLayersUnlessActionsAreOff) {
    auto layer = Layer::make();
    auto quiet = Layer::make();
    quiet->setDisabledActions({"position", "bounds"});
    bool done = false;
    Transaction::begin();
    Transaction::setAnimationDuration(0.15);
    Transaction::setAnimationTimingFunction("linear");
    Transaction::setCompletionBlock([&] { done = true; });
    layer->setFrame(Rect(0, 0, 10, 4));
    quiet->setFrame(Rect(0, 0, 10, 4));
    Transaction::commit();
    EXPECT_TRUE(AnimationCenter::shared().isAnimating(layer->identifier(), "position"));
    EXPECT_FALSE(AnimationCenter::shared().isAnimating(quiet->identifier(), "position"));
    auto record = AnimationCenter::shared().lastAnimation(layer->identifier(), "bounds");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->timingFunction, "linear");
    time.advance(0.15);
    EXPECT_TRUE(done);

    Transaction::begin();
    Transaction::setDisableActions(true);
    layer->setPosition({1, 1});
    Transaction::commit();
    EXPECT_FALSE(AnimationCenter::shared().isAnimating(layer->identifier(), "position"));
}

// A frame interval of 2 gives one tick every 2/60 s, so 0.125 s holds three ticks, the first at
// 2/60. Pausing stops ticks, and after invalidate, unpausing does not bring them back.
TEST_F(AnimationTests, DisplayLinkTicksAtItsFrameInterval) {
    std::vector<double> stamps;
    auto link = DisplayLink::make([&](DisplayLink& self) { stamps.push_back(self.timestamp()); });
    link->setFrameInterval(2);
    link->addToRunLoop();
    time.advance(0.125);  // frames at 1/30, 2/30 and 3/30 of a second
    EXPECT_EQ(stamps.size(), 3u);
    EXPECT_NEAR(stamps.front(), 2.0 / 60, 1e-9);
    link->setPaused(true);
    time.advance(0.125);
    EXPECT_EQ(stamps.size(), 3u);
    link->setPaused(false);
    link->invalidate();
    time.advance(0.125);
    EXPECT_EQ(stamps.size(), 3u);
}

// Three images over 0.375 s give 0.125 s per image. With a repeat count of 1, the view stops after
// showing "2", and with no image otherwise set, displayedImage is null.
TEST_F(AnimationTests, ImageViewCyclesAnimationImagesOnTheClock) {
    std::vector<std::shared_ptr<const Image>> frames;
    for (int index = 0; index < 3; ++index) {
        frames.push_back(Image::fromPixels(1, 1, {static_cast<std::uint8_t>(index), 0, 0, 255}, 1, std::to_string(index)));
    }
    ImageView view;
    view.setAnimationImages(frames);
    view.setAnimationDuration(0.375);
    view.setAnimationRepeatCount(1);
    view.startAnimating();
    EXPECT_EQ(view.displayedImage()->name(), "0");
    time.advance(0.125);
    EXPECT_EQ(view.displayedImage()->name(), "1");
    time.advance(0.125);
    EXPECT_EQ(view.displayedImage()->name(), "2");
    time.advance(0.125);
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(view.displayedImage(), nullptr);
}

}  // namespace
}  // namespace platform::ui
