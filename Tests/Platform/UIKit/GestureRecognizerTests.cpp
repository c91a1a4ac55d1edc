// Synthesised input: hit testing, recogniser gating, controls and their events, and the checks a
// tap makes before it reaches a view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/PageControl.hpp"
#include "Platform/UIKit/PanGestureRecognizer.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/Switch.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Puts an 320 by 480 key window on screen, with `outer` filling it and `inner` at (100, 100, 100,
// 100) inside `outer`. Deferred work runs only when a test advances or drains `time`.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        outer = std::make_shared<View>(Rect(0, 0, 320, 480));
        inner = std::make_shared<View>(Rect(100, 100, 100, 100));
        outer->addSubview(inner);
        window->addSubview(outer);
    }

    VirtualTimeScope time;
    std::shared_ptr<Window> window;
    std::shared_ptr<View> outer;
    std::shared_ptr<View> inner;
};

// Both views have a tap recogniser, and the tap lands on `inner`. Only the innermost view's
// recogniser fires, and it reports the touch in `inner`'s own coordinates.
TEST_F(InputTest, ATapReachesTheInnermostHitViewsRecogniserFirst) {
    std::vector<std::string> fired;
    auto outerTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { fired.push_back("outer"); });
    auto innerTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& recognizer) {
        fired.push_back("inner");
        EXPECT_EQ(recognizer.locationInView(inner.get()), (Point{10, 20}));
    });
    addGestureRecognizer(*outer, outerTap);
    addGestureRecognizer(*inner, innerTap);
    TouchInput::tap(*inner, {10, 20});
    EXPECT_EQ(fired, (std::vector<std::string>{"inner"}));
    EXPECT_EQ(innerTap->state(), GestureRecognizer::kRecognized);
    EXPECT_EQ(outerTap->state(), GestureRecognizer::State::Failed);
    // The recognisers go back to Possible only after the queued work drains, so the second tap has
    // to wait for this.
    time.runUntilIdle();
    EXPECT_EQ(innerTap->state(), GestureRecognizer::State::Possible);
    // (10, 10) lies outside `inner`, whose frame starts at 100, so this time the hit view is
    // `outer` and its recogniser fires.
    TouchInput::tap(*outer, {10, 10});
    EXPECT_EQ(fired, (std::vector<std::string>{"inner", "outer"}));
}

// Declines every gesture before it can begin.
class RefusingDelegate : public GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
};

// Lets any pair of recognisers succeed on the same touch.
class TogetherDelegate : public GestureRecognizerDelegate {
public:
    bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

// Once the delegate refuses, the inner recogniser fails and the same tap goes to the outer one.
TEST_F(InputTest, ARefusingDelegateHandsTheTapToTheNextRecogniser) {
    std::vector<std::string> fired;
    auto outerTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { fired.push_back("outer"); });
    auto innerTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { fired.push_back("inner"); });
    auto refusing = std::make_shared<RefusingDelegate>();
    innerTap->setDelegate(refusing);
    addGestureRecognizer(*outer, outerTap);
    addGestureRecognizer(*inner, innerTap);
    TouchInput::tap(*inner);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(innerTap->state(), GestureRecognizer::State::Failed);
}

// The delegate is set on the inner recogniser alone, yet both recognisers fire, which gives a
// count of 2.
TEST_F(InputTest, RecognisersMayRecogniseTogether) {
    int fired = 0;
    auto outerTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++fired; });
    auto innerTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++fired; });
    auto together = std::make_shared<TogetherDelegate>();
    innerTap->setDelegate(together);
    addGestureRecognizer(*outer, outerTap);
    addGestureRecognizer(*inner, innerTap);
    TouchInput::tap(*inner);
    EXPECT_EQ(fired, 2);
}

// Four points give three callbacks. The translation is 60 - 10 = 50. A velocity of 300 is the last
// step of 30 points over the 0.1 interval, so it follows the latest move and not the average of 50
// over 0.3.
TEST_F(InputTest, APanBeginsChangesAndEndsWithItsTranslationAndVelocity) {
    std::vector<GestureRecognizer::State> states;
    Point lastTranslation;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& recognizer) {
        states.push_back(recognizer.state());
        lastTranslation = static_cast<PanGestureRecognizer&>(recognizer).translationInView(outer.get());
    });
    addGestureRecognizer(*inner, pan);
    TouchInput::pan(*inner, {{10, 10}, {15, 10}, {30, 10}, {60, 10}}, 0.1);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0], GestureRecognizer::State::Began);
    EXPECT_EQ(states[1], GestureRecognizer::State::Changed);
    EXPECT_EQ(states[2], GestureRecognizer::State::Ended);
    EXPECT_EQ(lastTranslation, (Point{50, 0}));
    EXPECT_DOUBLE_EQ(pan->velocityInView(outer.get()).x, 300);
}

// A move of (5, 2) stays a tap, while a move of 30 points becomes a pan and cancels the tap, so
// the tap count stays at 1.
TEST_F(InputTest, ASmallMoveIsStillATapButAPanCancelsIt) {
    int taps = 0;
    addGestureRecognizer(*inner, std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    TouchInput::pan(*inner, {{10, 10}, {15, 12}});
    EXPECT_EQ(taps, 1);
    TouchInput::pan(*inner, {{10, 10}, {40, 10}});
    EXPECT_EQ(taps, 1);
}

TEST_F(InputTest, TappingChecksThatAFingerCanReachTheView) {
    auto cover = std::make_shared<View>(Rect(0, 0, 320, 480));
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string reason;
    };
    // Each case breaks one condition that a finger needs to reach `inner`. The failure message has
    // to name that condition.
    std::vector<Case> cases{
        {"hidden", [&] { inner->setHidden(true); }, "is hidden"},
        {"transparent", [&] { inner->setAlpha(0); }, "is transparent"},
        {"no interaction", [&] { outer->setUserInteractionEnabled(false); }, "takes no touches"},
        {"covered", [&] { window->addSubview(cover); }, "is covered by View"},
    };
    for (const auto& testCase : cases) {
        testCase.arrange();
        try {
            TouchInput::tap(*inner);
            // This line is reached only when the tap did not throw.
            ADD_FAILURE() << testCase.name << ": the tap went through";
        } catch (const TouchInputFailure& failure) {
            EXPECT_NE(std::string(failure.what()).find(testCase.reason), std::string::npos) << failure.what();
        }
        // Undoes every case's change after each pass, so that no case inherits the state of the
        // one before it. The final tap checks that all of it was restored.
        inner->setHidden(false);
        inner->setAlpha(1);
        outer->setUserInteractionEnabled(true);
        cover->removeFromSuperview();
    }
    EXPECT_NO_THROW(TouchInput::tap(*inner));
}

TEST_F(InputTest, AButtonSendsItsEventsOnlyWhileItHasASuperview) {
    auto button = std::make_shared<Button>(Rect(10, 10, 100, 44));
    std::vector<unsigned> events;
    for (unsigned event : {ControlEvent::kTouchDown, ControlEvent::kTouchUpInside, ControlEvent::kTouchUpOutside,
                           ControlEvent::kTouchCancel}) {
        // `event` is captured by value, so each action records the event it was registered for.
        addControlAction(*button, event, [&events, event](Control&) { events.push_back(event); });
    }
    outer->addSubview(button);
    TouchInput::tap(*button);
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEvent::kTouchDown, ControlEvent::kTouchUpInside}));
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    // (50, 22) is the centre of the 100 by 44 button. Moving far outside clears the highlight, and
    // lifting there sends the touch-up-outside event instead of touch-up-inside.
    auto sequence = TouchInput::touchDown(*button, {50, 22});
    EXPECT_TRUE(button->isHighlighted());
    sequence.moveTo({300, 400});
    EXPECT_FALSE(button->isHighlighted());
    sequence.lift();
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEvent::kTouchDown, ControlEvent::kTouchUpOutside}));

    events.clear();
    TouchInput::touchDown(*button, {50, 22}).cancel();
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEvent::kTouchDown, ControlEvent::kTouchCancel}));

    events.clear();
    // Once the button has no superview, sending actions delivers none of them.
    button->removeFromSuperview();
    sendControlActions(*button, ControlEvent::kTouchUpInside);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, ADisabledControlCannotBeTapped) {
    auto button = std::make_shared<Button>(Rect(10, 10, 100, 44));
    int taps = 0;
    addControlAction(*button, ControlEvent::kTouchUpInside, [&](Control&) { ++taps; });
    outer->addSubview(button);
    button->setEnabled(false);
    // The checked tap refuses a disabled control. The unchecked `tapAt` goes through, but the
    // button still sends nothing.
    EXPECT_THROW(TouchInput::tap(*button), TouchInputFailure);
    TouchInput::tapAt(*button, {50, 22});
    EXPECT_EQ(taps, 0);
}

// The tap goes to the button's action and does not reach the tap recogniser on its ancestor
// `outer`.
TEST_F(InputTest, AControlKeepsItsAncestorsTapRecognisersOut) {
    auto button = std::make_shared<Button>(Rect(10, 10, 100, 44));
    int buttonTaps = 0;
    int viewTaps = 0;
    addControlAction(*button, ControlEvent::kTouchUpInside, [&](Control&) { ++buttonTaps; });
    addGestureRecognizer(*outer, std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++viewTaps; }));
    outer->addSubview(button);
    TouchInput::tap(*button);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(viewTaps, 0);
}

TEST_F(InputTest, ASwitchFlipsOnTapAndSendsValueChanged) {
    auto toggle = std::make_shared<Switch>(Rect(10, 10, 0, 0));
    int changes = 0;
    addControlAction(*toggle, ControlEvent::kValueChanged, [&](Control&) { ++changes; });
    outer->addSubview(toggle);
    TouchInput::tap(*toggle);
    EXPECT_TRUE(toggle->isOn());
    // Setting the value from code sends no value-changed event, so the count stays at the single
    // change made by the tap.
    toggle->setOn(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(InputTest, ASliderFollowsAFingerOnItsThumb) {
    auto slider = std::make_shared<Slider>(Rect(0, 300, 228, 31));
    std::vector<double> values;
    addControlAction(*slider, ControlEvent::kValueChanged, [&](Control& control) {
        values.push_back(static_cast<Slider&>(control).value());
    });
    outer->addSubview(slider);
    Point thumb = slider->thumbCenterForValue(0);
    // The drag starts on the thumb at value 0. The expected values tie the first 100 points of
    // movement to half the range, and the full 200 points to the maximum of 1.0.
    TouchInput::pan(*slider, {thumb, {thumb.x + 100, thumb.y}, {thumb.x + 200, thumb.y}});
    ASSERT_FALSE(values.empty());
    EXPECT_DOUBLE_EQ(slider->value(), 1.0);
    EXPECT_DOUBLE_EQ(values.front(), 0.5);
    // Away from the thumb a finger does nothing.
    slider->setValue(0);
    // This pan starts away from the thumb, so the value stays at 0.
    TouchInput::pan(*slider, {{200, 15}, {220, 15}});
    EXPECT_DOUBLE_EQ(slider->value(), 0);
}

TEST_F(InputTest, APageControlStepsTowardsTheTappedSide) {
    auto pages = std::make_shared<PageControl>(Rect(0, 400, 320, 37));
    pages->setNumberOfPages(3);
    int changes = 0;
    addControlAction(*pages, ControlEvent::kValueChanged, [&](Control&) { ++changes; });
    outer->addSubview(pages);
    // With 3 pages, taps on the right step 0 to 1 to 2, and the third tap stays at page 2. The tap
    // on the left goes back to 1. That makes three changes, not four.
    TouchInput::tap(*pages, {300, 18});
    TouchInput::tap(*pages, {300, 18});
    TouchInput::tap(*pages, {300, 18});
    EXPECT_EQ(pages->currentPage(), 2);
    TouchInput::tap(*pages, {10, 18});
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(changes, 3);
    // With this flag set, a single page hides the control.
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHidden());
}

}  // namespace
}  // namespace platform::ui
