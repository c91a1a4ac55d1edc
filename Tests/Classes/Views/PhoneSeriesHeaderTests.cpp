// The phone series header: its rows' geometry, the arrow and which taps run the season block.

#include "Classes/Views/PhoneSeriesHeader.hpp"

#include <gtest/gtest.h>

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/TouchInput.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// The host is 375 wide and as tall as a series landing header, and the header fills the host's
// bounds.
std::shared_ptr<PhoneSeriesHeader> seriesHeaderAt375(std::shared_ptr<View>& host) {
    auto header = std::make_shared<PhoneSeriesHeader>();
    host = std::make_shared<View>(Rect(0, 0, 375, NQVLayout::seriesLandingHeaderHeight()));
    header->setFrame(host->bounds());
    host->addSubview(header);
    return header;
}

TEST(PhoneSeriesHeaderTest, TheSelectorRunsItsBlockOnlyWithMoreThanOneSeasonAndInTheLeftHalf) {
    struct Case {
        bool moreThanOne;
        bool withBlock;
        Point tap;
        int expectedRuns;
    };
    std::shared_ptr<View> host;
    auto header = seriesHeaderAt375(host);
    header->configureWithTitle("Harbour Lights", "SEASON\u00A02", true, [] {});
    header->layoutIfNeeded();
    const Rect selector = header->seasonSelectionTapView()->frame();
    // The selector ends at 187.5, half of 375, so it covers only the left half of the row.
    EXPECT_EQ(selector.maxX(), 375 / 2.0);
    EXPECT_EQ(selector.size.height, NQVLayout::seriesLandingSeasonSelectorHeight());
    const double middle = selector.midY();
    // x = 20 and x = 157 lie left of 187.5, x = 300 lies right of it, and y = 10 is off the
    // selector row.
    const Case cases[] = {
        {true, true, {20, middle}, 1},         // on the season name
        {true, true, {157, middle}, 1},        // on the arrow
        {true, true, {300, middle}, 0},        // the right half of the row
        {true, true, {20, 10}, 0},             // the title
        {false, true, {20, middle}, 0},        // one season
        {true, false, {20, middle}, 0},        // no block
    };
    // Each case reconfigures the same header with a fresh counter. The arrow's alpha is 1 only
    // when there is more than one season.
    for (const auto& c : cases) {
        int runs = 0;
        header->configureWithTitle("Harbour Lights", "SEASON\u00A02", c.moreThanOne,
                                   c.withBlock ? std::function<void()>([&runs] { ++runs; }) : std::function<void()>());
        EXPECT_EQ(header->seasonExpandImage()->alpha(), c.moreThanOne ? 1 : 0);
        TouchInput::tapAt(*header, c.tap);
        EXPECT_EQ(runs, c.expectedRuns) << c.tap.x << "," << c.tap.y << " more than one " << c.moreThanOne;
    }
}

}  // namespace
}  // namespace nqv
