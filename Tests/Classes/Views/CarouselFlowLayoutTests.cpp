/*
 * Exercises CarouselFlowLayout on a 1024-point-wide collection view holding twenty 800-point
 * slides. The checks cover the image and text fades by distance from the view's middle, the
 * carousel attributes the layout hands out, their equality, hash and copy, and where a flick or
 * drag comes to rest. The fixture sets up the layout before building the view, then loads the data
 * and lays out the root. This gives every test real content offsets and bounds to work with.
 */
#include "Classes/Views/CarouselFlowLayout.hpp"

#include <gtest/gtest.h>

#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

class Slides : public CollectionViewDataSource {
public:
    // The item count is public, so a test could change it; every test here uses 20.
    long count = 20;
    long numberOfItemsInSection(CollectionView&, long) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) override {
        return view.dequeueReusableCell("slide", indexPath);
    }
};

// A carousel as the carousel screen makes it: 800-point slides 10 apart in a view 1024 wide whose
// frame starts at x 0, the section inset putting slide 0 in the middle at offset 0, so that slide
// i is centred at offset 810 × i.
class CarouselFlowLayoutTests : public ::testing::Test {
protected:
    // A horizontal inset of 112 is (1024 − 800) / 2, which centres slide 0 at offset 0. The pitch
    // is 800 + 10 = 810.
    CarouselFlowLayoutTests() {
        layout->setScrollDirection(ScrollDirection::Horizontal);
        layout->setItemSize({800, 300});
        layout->setMinimumLineSpacing(10);
        layout->setSectionInset(EdgeInsets{0, 112, 0, 112});
        view = std::make_shared<CollectionView>(Rect(0, 0, 1024, 300), layout);
        root->addSubview(view);
        view->registerClass(ViewClass::of<CollectionViewCell>(), "slide");
        view->setDataSource(slides);
        view->reloadData();
        root->layoutIfNeeded();
    }

    // Centres new attributes a signed distance from the visible middle, which is the content
    // offset plus 512.
    std::shared_ptr<CarouselLayoutAttributes> attributesAtDistance(double distance, double width = 800) {
        auto attributes = std::make_shared<CarouselLayoutAttributes>();
        attributes->setSize({width, 300});
        attributes->setCenter({view->contentOffset().x + 512 + distance, 150});
        return attributes;
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 1024, 300));
    std::shared_ptr<CarouselFlowLayout> layout = std::make_shared<CarouselFlowLayout>();
    std::shared_ptr<Slides> slides = std::make_shared<Slides>();
    std::shared_ptr<CollectionView> view;
};

TEST_F(CarouselFlowLayoutTests, FadesByDistanceFromTheMiddle) {
    struct Case {
        double distance;
        double image;
        double text;
    };
    // The fades fall linearly with distance over the slide width: image = 1 − 0.7·d/800 and text =
    // 1 − 2.8·d/800, the same on both sides. Text reaches 0 at d = 800/2.8. At d = 800/0.7 the
    // image reaches 0 and the text reaches 1 − 4 = −3, so the values go below zero.
    for (const Case& c : {Case{0, 1, 1}, Case{810, 1 - 0.7 * 810 / 800, 1 - 2.8 * 810 / 800},
                          Case{-810, 1 - 0.7 * 810 / 800, 1 - 2.8 * 810 / 800}, Case{800 / 2.8, 1 - 0.7 / 2.8, 0},
                          Case{800 / 0.7, 0, 1 - 2.8 / 0.7}}) {
        auto attributes = attributesAtDistance(c.distance);
        layout->updateHighlightForItemWithAttributes(*attributes);
        EXPECT_NEAR(attributes->imageAlpha(), c.image, 1e-12) << c.distance;
        EXPECT_NEAR(attributes->textAlpha(), c.text, 1e-12) << c.distance;
    }
    EXPECT_NEAR(attributesAtDistance(810)->imageAlpha(), 0, 0);  // fresh attributes start at 0
}

TEST_F(CarouselFlowLayoutTests, HandsOutCarouselAttributesWithTheirFades) {
    // At offset 0, slide 1 is 810 from the middle. That gives image = 1 − 0.7·1.0125 = 0.29125 and
    // text = 1 − 2.8·1.0125 = −1.835.
    auto attributes = std::dynamic_pointer_cast<CarouselLayoutAttributes>(layout->layoutAttributesForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(attributes);
    EXPECT_NEAR(attributes->imageAlpha(), 0.29125, 1e-12);
    EXPECT_NEAR(attributes->textAlpha(), -1.835, 1e-12);
    for (const auto& shown : layout->layoutAttributesForElementsInRect(view->bounds())) {
        auto carousel = std::dynamic_pointer_cast<CarouselLayoutAttributes>(shown);
        ASSERT_TRUE(carousel);
        if (carousel->indexPath().item == 0) {
            EXPECT_EQ(carousel->imageAlpha(), 1);
        }
    }
    // A shift of the bounds must invalidate the layout so the fades follow the scroll.
    EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange(Rect(5, 0, 1024, 300)));
    // Scrolling by one slide moves the full fade to the next one.
    view->setContentOffset({810, 0});
    auto next = std::dynamic_pointer_cast<CarouselLayoutAttributes>(layout->layoutAttributesForItemAtIndexPath({0, 1}));
    EXPECT_EQ(next->imageAlpha(), 1);
    EXPECT_EQ(next->textAlpha(), 1);
}

TEST_F(CarouselFlowLayoutTests, AttributesCompareByTheirFadesAlone) {
    // Only the two fades are compared; frame and index path play no part.
    CarouselLayoutAttributes first, second;
    first.setImageAlpha(0.4);
    first.setTextAlpha(0.2);
    first.setFrame(Rect(0, 0, 800, 300));
    first.setIndexPath({0, 3});
    second.setImageAlpha(0.4);
    second.setTextAlpha(0.2);
    second.setFrame(Rect(810, 0, 800, 300));
    EXPECT_TRUE(first.isEqual(second));
    EXPECT_EQ(first.hash(), second.hash());
    // The hash puts image·255 = 102 in the high byte and text·255 = 51 in the low byte.
    EXPECT_EQ(first.hash(), static_cast<std::size_t>(102 * 256 + 51));
    second.setTextAlpha(0.21);
    EXPECT_FALSE(first.isEqual(second));

    LayoutAttributes plain;
    plain.setFrame(first.frame());
    // Plain attributes with the same frame are unequal in both directions.
    EXPECT_FALSE(first.isEqual(plain));
    EXPECT_FALSE(plain.isEqual(first));

    auto copy = std::dynamic_pointer_cast<CarouselLayoutAttributes>(first.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->imageAlpha(), 0.4);
    EXPECT_EQ(copy->textAlpha(), 0.2);
    EXPECT_EQ(copy->frame(), first.frame());
    EXPECT_EQ(copy->indexPath(), first.indexPath());
}

TEST_F(CarouselFlowLayoutTests, WhereAFlickComesToRest) {
    struct Case {
        const char* what;
        double proposedX;
        double velocityX;
        double restX;
    };
    // Every case starts from slide 7, at offset 5670.
    const double current = 810 * 7;
    // A slow release snaps back to the current slide. A velocity of 0.2 or more moves one slide
    // on, and a quick backward flick moves one slide back. When the proposed offset is past a
    // neighbour, the slide nearest to it wins whatever the speed.
    for (const Case& c : {Case{"slow, same slide: stays where released", current + 50, 0.1, current},
                          Case{"quick back: one slide back", current, -0.5, 810 * 6},
                          Case{"exactly the threshold: one slide on", current + 100, 0.2, 810 * 8},
                          Case{"far flick: the slide it nears", 810 * 12 + 30, 3, 810 * 12},
                          Case{"far flick back, however slow", 810 * 2, 0.01, 810 * 2}}) {
        view->setContentOffset({current, 0});
        Point rest = layout->targetContentOffsetForProposedContentOffset({c.proposedX, 0}, {c.velocityX, 0});
        EXPECT_DOUBLE_EQ(rest.x, c.restX) << c.what;
        EXPECT_DOUBLE_EQ(rest.y, 0) << c.what;
    }
    // A quick flick back from the first slide has no neighbour: the first slide stays centred.
    view->setContentOffset({0, 0});
    // Before slide 0 there is no slide, so the offset stays at 0.
    EXPECT_DOUBLE_EQ(layout->targetContentOffsetForProposedContentOffset({0, 0}, {-1, 0}).x, 0);
}

TEST_F(CarouselFlowLayoutTests, AFingerFlickMovesOneSlide) {
    view->setContentOffset({810 * 3, 0});
    // The finger moves 60 points left at −1500 points per second, so the content moves forward one
    // slide, from 3 to 4.
    TouchInput::fling(*root, Point(600, 150), Point(-60, 0), Point(-1500, 0));
    EXPECT_DOUBLE_EQ(view->contentOffset().x, 810 * 4);
    // A slow drag that comes to rest stays where the finger left it.
    TouchInput::drag(*root, Point(600, 150), Point(-40, 0));
    EXPECT_DOUBLE_EQ(view->contentOffset().x, 810 * 4 + 40);
}

}  // namespace
}  // namespace nqv
