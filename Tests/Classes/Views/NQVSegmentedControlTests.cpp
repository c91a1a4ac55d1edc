/*
 * Tests NQVSegmentedControl through its public setters, a host view and simulated taps. Each test
 * builds a fresh control with make(), which records both the value-changed action and the
 * index-change block into events. Tests then drive the control with selection calls, layout passes
 * on the host and taps. They inspect the title text layers, the indicator strip and box layers,
 * the scroll view's inset and offset, and the last animation the shared AnimationCenter recorded.
 * The fixture holds iPad layout metrics and virtual time for each test's whole lifetime.
 */
#include "Classes/Views/NQVSegmentedControl.hpp"

#include <gtest/gtest.h>

#include "Classes/Views/NQVFonts.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/Views/ScopedLayoutMetrics.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::ScopedLayoutMetrics;

// A control in a host on an iPad class device (no left margin), laid out like the owners do:
// frame first, titles, then a selection.
class NQVSegmentedControlTests : public ::testing::Test {
protected:
    // AnimationCenter is shared across tests, so it is reset here; otherwise lastAnimation could
    // return an animation that an earlier test left behind.
    void SetUp() override { AnimationCenter::shared().resetForTesting(); }

    // Each call replaces control and host, so a test can call make once per loop case. The host is
    // 40 points taller than the control and the control sits at its origin, so a tap at (x, 20) in
    // host coordinates is the same point in the control.
    std::shared_ptr<NQVSegmentedControl> make(std::vector<std::string> titles, double width = 320, double height = 47) {
        // The control starts with an empty rect and gets its real frame only after it has been
        // added to the host, before titles are set.
        control = std::make_shared<NQVSegmentedControl>(Rect());
        host = std::make_shared<View>(Rect(0, 0, width, height + 40));
        host->addSubview(control);
        control->setFrame(Rect(0, 0, width, height));
        control->setSectionTitles(std::move(titles));
        // The action and the index block both append to events, so tests can check which one fired
        // first ("valueChanged" before "index N").
        addControlAction(*control, ControlEvent::kValueChanged, [this](Control&) { events.push_back("valueChanged"); });
        control->setIndexChangeBlock([this](std::int64_t index) { events.push_back("index " + std::to_string(index)); });
        return control;
    }
    void layout() { host->layoutIfNeeded(); }

    // The title layers in drawing order.
    std::vector<TextLayer*> titleLayers() const {
        std::vector<TextLayer*> layers;
        // Only TextLayer sublayers are kept; the indicator strip and box layers share this scroll
        // view layer and are skipped by the cast.
        for (const auto& layer : control->scrollView()->layer().sublayers()) {
            if (auto* text = dynamic_cast<TextLayer*>(layer.get())) layers.push_back(text);
        }
        return layers;
    }
    // A tap at a point of the control.
    void tapAt(double x, double y = 20) { TouchInput::tapAt(*host, Point(x, y)); }

    // This is a member initialised before SetUp runs, so the iPad metrics are already in force
    // when make() creates the control; with these metrics creation puts no left inset.
    ScopedLayoutMetrics metrics{ScopedLayoutMetrics::kIPad};
    platform::VirtualTimeScope time;
    std::shared_ptr<View> host;
    std::shared_ptr<NQVSegmentedControl> control;
    std::vector<std::string> events;
};

// With a 48-point control the centre line is 24. An indicator at the top pushes the titles down to
// 26.5, and one at the bottom lifts them to 21.5.
TEST_F(NQVSegmentedControlTests, DefaultsDrawBlackTitlesBelowTheIndicatorBand) {
    struct Case {
        NQVIndicatorLocation location;
        double shift;  // relative to centred in the whole height
    };
    // make runs again for each case, so the second location starts from a fresh control rather
    // than one already moved to the top.
    for (const Case& c : {Case{NQVIndicatorLocation::NQVIndicatorLocationTop, 2.5},
                          Case{NQVIndicatorLocation::NQVIndicatorLocationBottom, -2.5}}) {
        make({"One", "Two", "Three"}, 300, 48);
        control->setSelectionIndicatorLocation(c.location);
        control->setSelectedSegmentIndex(0);
        layout();
        auto titles = titleLayers();
        ASSERT_EQ(titles.size(), 3u);
        for (TextLayer* title : titles) {
            EXPECT_EQ(title->foregroundColor(), Color::black());
            EXPECT_NEAR(title->frame().midY(), 24 + c.shift, 1e-4);
        }
        EXPECT_EQ(control->backgroundColor(), Color::whiteColor());
        EXPECT_FALSE(control->layer().backgroundColor().has_value());
        // The strip exists and is attached to the scroll view's layer but has no background
        // colour, so by default the selection shows nothing.
        EXPECT_FALSE(control->selectionIndicatorStripLayer()->backgroundColor().has_value());  // invisible
        EXPECT_EQ(control->selectionIndicatorStripLayer()->superlayer(), &control->scrollView()->layer());
    }
}

// Choosing location None sets the indicator height to 0, so the titles sit at the plain centre,
// 24.
TEST_F(NQVSegmentedControlTests, LocationNoneZeroesTheIndicatorAndCentresTitles) {
    make({"One", "Two"}, 300, 48);
    control->setSelectionIndicatorLocation(NQVIndicatorLocation::NQVIndicatorLocationNone);
    EXPECT_EQ(control->selectionIndicatorHeight(), 0);
    control->setSelectedSegmentIndex(1);
    layout();
    EXPECT_NEAR(titleLayers()[0]->frame().midY(), 24, 1e-4);
    // A height set after None is kept as given: the strip gets height 3 at y 0, and choosing None
    // does not force it back to 0.
    control->setSelectionIndicatorHeight(3);
    control->setSelectedSegmentIndex(0);
    layout();
    EXPECT_EQ(control->selectionIndicatorStripLayer()->frame().minY(), 0);
    EXPECT_EQ(control->selectionIndicatorStripLayer()->frame().height(), 3);
}

// With four titles on 320 points, equal widths give 80 each and content of exactly 320.
TEST_F(NQVSegmentedControlTests, EqualWidthsShareTheControlUntilATitleIsWider) {
    make({"A", "B", "C", "D"});
    control->setSelectedSegmentIndex(0);
    layout();
    EXPECT_EQ(control->segmentWidth(), 80);
    EXPECT_EQ(control->scrollView()->contentSize().width, 320);

    // Once one title plus 10 points is wider than 80, every segment takes that width. The content
    // becomes 4 × wide and exceeds the control, so it scrolls.
    make({"A", "B", "A title far wider than eighty points", "D"});
    control->setSelectedSegmentIndex(0);
    layout();
    const double wide = control->font().widthOfText("A title far wider than eighty points") + 10;
    EXPECT_DOUBLE_EQ(control->segmentWidth(), wide);
    EXPECT_DOUBLE_EQ(control->scrollView()->contentSize().width, 4 * wide);
    EXPECT_GT(control->scrollView()->contentSize().width, 320);
}

// Fitted widths with 15-point side insets leave spare room on 320 points. The spare is split
// equally into the left and right insets, and the offset is minus the left inset. For example,
// widths summing to 200 give insets of 60 and an offset of -60.
TEST_F(NQVSegmentedControlTests, FittedContentThatFitsIsCentredAndTapsFindTheirSegment) {
    make({"News", "Drama", "Comedy"});
    control->setSegmentWidthStyle(NQVSegmentWidthStyle::NQVSegmentWidthStyleFitted);
    control->setShouldCenterContentIfFits(true);
    control->setSegmentEdgeInset(EdgeInsets{0, 15, 0, 15});
    control->setSelectedSegmentIndex(1);
    layout();
    // There is one width per title, in title order.
    const auto& widths = control->segmentWidthsArray();
    ASSERT_EQ(widths.size(), 3u);
    const double content = static_cast<double>(widths[0] + widths[1] + widths[2]);
    const double spare = (320 - content) / 2;
    EXPECT_NEAR(control->scrollView()->contentInset().left, spare, 1e-3);
    EXPECT_NEAR(control->scrollView()->contentInset().right, spare, 1e-3);
    EXPECT_NEAR(control->scrollView()->contentOffset().x, -spare, 1e-3);

    struct Case {
        double x;  // in the control
        std::int64_t selected;
    };
    // The cases tap the same control in order. The last case expects 2 only because the second tap
    // already selected it; a tap past the last segment leaves the selection alone.
    for (const Case& c : {Case{spare / 2, 0},                            // in the left inset: the first
                          Case{spare + widths[0] + widths[1] + 2, 2},    // inside the third
                          Case{spare + content + 5, 2}}) {              // beyond the last: nothing
        tapAt(c.x);
        EXPECT_EQ(control->selectedSegmentIndex(), c.selected) << c.x;
    }
}

// An inset of 200 with an offset of -200 makes the first segment start at x = 200 in the control.
TEST_F(NQVSegmentedControlTests, EqualWidthsSelectBeforeTheFirstSegmentOnlyWithinOneWidth) {
    make({"A", "B"});
    control->setSegmentWidthStyle(NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual);
    control->setSelectedSegmentIndex(1);
    layout();
    // Move the content right by more than a segment: taps in the inset land before the first.
    control->scrollView()->setContentInset(EdgeInsets{0, 200, 0, 0});
    control->scrollView()->setContentOffset(Point(-200, 0));
    // The width is set after the layout pass, so the taps below are hit-tested against segments
    // 100 wide.
    control->setSegmentWidth(100);
    // A tap at x = 50 is 150 points before the first segment; that is more than one width, so the
    // selection stays at 1. A tap at x = 150 is 50 points before it, so segment 0 is selected.
    tapAt(50);  // 150 before the first segment: more than one width
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    tapAt(150);  // 50 before it
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
}

// Three segments on 320 points are about 106.7 wide, so x = 160 hits the second segment.
TEST_F(NQVSegmentedControlTests, ATapNotifiesActionThenCallbackThenAnimatesTheIndicator) {
    make({"One", "Two", "Three"});
    control->setSelectionIndicatorColor(Color::rgba(0, 1, 0));
    control->setSelectedSegmentIndex(0);
    layout();
    // The strip's identifier is what the animation lookups below key on.
    const auto strip = control->selectionIndicatorStripLayer()->identifier();
    bool movedBeforeNotifications = false;
    // This replaces make's block but still appends to events. It also records whether a timed
    // position animation on the strip already existed when the block ran; the test expects none,
    // so the move starts after both notifications.
    control->setIndexChangeBlock([&](std::int64_t index) {
        events.push_back("index " + std::to_string(index));
        auto move = AnimationCenter::shared().lastAnimation(strip, "position");
        movedBeforeNotifications = move && move->duration > 0;
    });
    tapAt(160);
    EXPECT_EQ(events, (std::vector<std::string>{"valueChanged", "index 1"}));
    EXPECT_FALSE(movedBeforeNotifications);
    auto move = AnimationCenter::shared().lastAnimation(strip, "position");
    ASSERT_TRUE(move);
    EXPECT_NEAR(move->duration, 0.15, 1e-6);
    EXPECT_EQ(move->timingFunction, "linear");
    // The strip's model frame already equals the final indicator frame while the 0.15 s linear
    // animation plays.
    EXPECT_EQ(control->selectionIndicatorStripLayer()->frame(), control->frameForSelectionIndicator());

    // The selected segment again: nothing at all.
    events.clear();
    tapAt(160);
    EXPECT_TRUE(events.empty());
}

// x = 280 falls in the third segment (about 213 to 320). Without user-selection animation, the
// strip is already at its final frame when the block runs. Its implicit position action is
// disabled, so nothing animates.
TEST_F(NQVSegmentedControlTests, WithoutAnimationTheIndicatorMovesBeforeTheNotifications) {
    make({"One", "Two", "Three"});
    control->setShouldAnimateUserSelection(false);
    control->setSelectedSegmentIndex(0);
    layout();
    Rect atNotification;
    control->setIndexChangeBlock([&](std::int64_t) { atNotification = control->selectionIndicatorStripLayer()->frame(); });
    tapAt(280);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(atNotification, control->frameForSelectionIndicator());
    EXPECT_TRUE(control->selectionIndicatorStripLayer()->isActionDisabled("position"));
}

// An animated owner selection notifies only while the strip is detached. That is the case before
// the first layout pass, and again after the selection is cleared to NQVSegmentIndexNone.
TEST_F(NQVSegmentedControlTests, OwnersSelectSilentlyExceptWhileTheIndicatorIsDetached) {
    make({"One", "Two", "Three"});
    // Before the first display pass the indicator is detached: the animated selection notifies.
    control->setSelectedSegmentIndex(1, true);
    EXPECT_EQ(events, (std::vector<std::string>{"valueChanged", "index 1"}));
    layout();
    events.clear();
    // After layout both an animated and a plain owner selection stay silent.
    control->setSelectedSegmentIndex(2, true);
    control->setSelectedSegmentIndex(0);
    EXPECT_TRUE(events.empty());
    // After -1 the next animated selection notifies again.
    control->setSelectedSegmentIndex(NQVSegmentIndexNone);
    control->setSelectedSegmentIndex(2, true);
    EXPECT_EQ(events, (std::vector<std::string>{"valueChanged", "index 2"}));
}

// Clearing the selection detaches the strip, returns every title to the plain text colour, leaves
// the scroll offset where it was and fires no notification.
TEST_F(NQVSegmentedControlTests, NoSelectionShowsNoIndicatorAndTellsNobody) {
    make({"One", "Two", "Three"});
    control->setTextColor(Color::gray());
    control->setSelectedTextColor(Color::whiteColor());
    control->setSelectedSegmentIndex(1);
    layout();
    Point offset = control->scrollView()->contentOffset();
    control->setSelectedSegmentIndex(NQVSegmentIndexNone);
    layout();
    EXPECT_EQ(control->selectionIndicatorStripLayer()->superlayer(), nullptr);
    for (TextLayer* title : titleLayers()) EXPECT_EQ(title->foregroundColor(), Color::gray());
    EXPECT_EQ(control->scrollView()->contentOffset(), offset);
    EXPECT_TRUE(events.empty());
}

// With touches disabled, the tap at the second segment leaves index 0 selected.
TEST_F(NQVSegmentedControlTests, TouchesOffOrDraggingOff) {
    make({"One", "Two", "Three"});
    control->setSelectedSegmentIndex(0);
    layout();
    control->setTouchEnabled(false);
    tapAt(160);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    control->setUserDraggable(false);
    layout();
    // A further forced layout pass checks that scrolling stays off when layout runs again, not
    // only on the first pass after the setter.
    control->setNeedsLayout();
    layout();
    EXPECT_FALSE(control->scrollView()->isScrollEnabled());
}

// Eight equal segments are wider than 320, so selecting scrolls the chosen segment's centre to x =
// 160, clamped at both ends. For example, with sw = 90, index 3 gives 270 − (160 − 45) = 155, and
// index 7 gives 720 − 320 = 400. The offsets are read straight after the setter, with no layout
// pass.
TEST_F(NQVSegmentedControlTests, WideContentScrollsTheSelectedSegmentToTheMiddle) {
    std::vector<std::string> titles(8, "A long title");
    make(titles);
    control->setSelectedSegmentIndex(0);
    layout();
    const double sw = control->segmentWidth();
    ASSERT_GT(8 * sw, 320);
    struct Case {
        std::int64_t index;
        double offset;
    };
    for (const Case& c : {Case{3, sw * 3 - (160 - sw / 2)}, Case{0, 0}, Case{7, 8 * sw - 320}, Case{0, 0}}) {
        control->setSelectedSegmentIndex(c.index);
        EXPECT_NEAR(control->scrollView()->contentOffset().x, c.offset, 1e-6) << c.index;
    }
}

// The spare room is checked right after the selection call, not after layout, so the insets are
// placed on selection.
TEST_F(NQVSegmentedControlTests, ContentThatFitsIsPlacedByAlignmentOnSelection) {
    struct Case {
        NQVSegmentAlignment alignment;
        bool spareOnLeft;
        bool spareOnRight;
    };
    // These phone metrics replace the fixture's iPad ones for this test body and make creation put
    // a 31-point left inset.
    ScopedLayoutMetrics phone(ScopedLayoutMetrics::kIPhone6);  // creation puts a 31-point left margin
    for (const Case& c : {Case{NQVSegmentAlignment::NQVSegmentAlignmentLeft, false, true},
                          Case{NQVSegmentAlignment::NQVSegmentAlignmentRight, true, false}}) {
        make({"1", "2", "3"});
        EXPECT_EQ(control->scrollView()->contentInset().left, 31);
        control->setSegmentWidthStyle(NQVSegmentWidthStyle::NQVSegmentWidthStyleFitted);
        control->setAlignment(c.alignment);
        layout();
        control->setSelectedSegmentIndex(1);
        // Left alignment puts all the spare room in the right inset; Right alignment puts it all
        // in the left.
        const double spare = 320 - control->totalSegmentedControlWidth();
        EXPECT_NEAR(control->scrollView()->contentInset().left, c.spareOnLeft ? spare : 0, 1e-3);
        EXPECT_NEAR(control->scrollView()->contentInset().right, c.spareOnRight ? spare : 0, 1e-3);
    }
}

// A 2 × 2 image from 16 bytes takes 4 bytes per pixel. One image against two titles throws
// std::out_of_range, naming both counts.
TEST_F(NQVSegmentedControlTests, ImagesAndTitlesMustMatchInCount) {
    auto image = Image::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    try {
        NQVSegmentedControl::initWithSectionImages({image}, {}, {"One", "Two"});
        FAIL() << "expected a range exception";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()),
                  "***initWithSectionImages:sectionSelectedImages:titlesForSections:: Images bounds (1) Dont match Title "
                  "bounds (2)");
    }
    // With matching counts the control takes the images-and-titles content type and one section.
    auto matched = NQVSegmentedControl::initWithSectionImages({image}, {}, {"One"});
    EXPECT_EQ(matched->type(), NQVSegmentContent::NQVSegmentContentImagesAndTitles);
    EXPECT_EQ(matched->sectionCount(), 1u);
}

// The font falls back to an 18-point system font if the named bold font cannot be made.
TEST_F(NQVSegmentedControlTests, RendersItsTitleLayersAndIndicator) {
    make({"Comedy", "Drama", "Sports"}, 320, 47);
    control->setFont(Font::named(kNQVFontName_Bold, 18).value_or(Font::systemFont(18)));
    control->setBackgroundColor(Color::black());
    control->setTextColor(Color::lightGray());
    control->setSelectedTextColor(Color::whiteColor());
    control->setSelectionIndicatorColor(Color::rgba(0, 1, 0));
    control->setSelectionStyle(NQVSelectionStyle::NQVSelectionStyleSegmentStrip);
    control->setSelectedSegmentIndex(1);
    auto rendering = testing::renderAlone(control, Rect(0, 0, 320, 47), Color::whiteColor(), "segmented-control");
    auto titles = titleLayers();
    ASSERT_EQ(titles.size(), 3u);
    // On the black background every title shows, and the green strip along the top of the second.
    testing::Rendering onBlack{rendering.image, Color::black()};
    // Each title must put more than 50 non-black pixels in its frame.
    for (TextLayer* title : titles) EXPECT_GT(onBlack.inkIn(title->frame()), 50u) << title->string();
    Rect strip = control->selectionIndicatorStripLayer()->frame();
    // With equal widths the second segment, and so its strip, starts one segment width in. The
    // strip is 5 high at y 0, so the default location is the top.
    EXPECT_NEAR(strip.minX(), control->segmentWidth(), 1e-9);
    EXPECT_NEAR(strip.width(), control->segmentWidth(), 1e-9);
    EXPECT_EQ(strip.minY(), 0);
    EXPECT_EQ(strip.height(), 5);
    EXPECT_GT(onBlack.inkIn(strip), 1000u);
    // 0 to 100 lies wholly in the first segment (about 106.7 wide), where no strip should be
    // drawn.
    EXPECT_EQ(onBlack.inkIn(Rect(0, 0, 100, 5)), 0u);
}

// The box takes the background colour, so only the title colours tell the selection apart.
TEST_F(NQVSegmentedControlTests, TheBoxOnAMatchingBackgroundShowsOnlyTheTitleColour) {
    make({"1", "2", "3"}, 320, 44);
    control->setBackgroundColor(Color::black());
    control->setSelectionIndicatorColor(Color::black());
    control->setSelectionStyle(NQVSelectionStyle::NQVSelectionStyleBox);
    control->setSelectionIndicatorLocation(NQVIndicatorLocation::NQVIndicatorLocationNone);
    control->setTextColor(Color::gray());
    control->setSelectedTextColor(Color::whiteColor());
    control->setSelectedSegmentIndex(2);
    auto rendering = testing::renderAlone(control, Rect(0, 0, 320, 44), Color::black(), "segmented-control-box");
    const auto& sublayers = control->scrollView()->layer().sublayers();
    ASSERT_FALSE(sublayers.empty());
    // The box layer is first among the scroll view's sublayers, so it is drawn beneath every
    // title.
    EXPECT_EQ(sublayers.front(), control->selectionIndicatorBoxLayer());  // below every segment
    EXPECT_EQ(control->selectionIndicatorBoxLayer()->frame(), control->frameForFillerSelectionIndicator());
    auto titles = titleLayers();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[2]->foregroundColor(), Color::whiteColor());
    // The white selected title and a gray unselected one both leave ink on the black background.
    EXPECT_GT(rendering.inkIn(titles[2]->frame()), 20u);
    EXPECT_GT(rendering.inkIn(titles[0]->frame()), 20u);
}

}  // namespace
}  // namespace nqv
