/*
 * Tests for the geometry and colour value types: rectangle overlap, standardising, insets,
 * containment and union, affine transforms that compose and invert, and colours parsed from
 * stylesheet text and written back as hex. Each test builds values directly and compares the
 * results, so no window or run loop is involved.
 */
#include "Platform/UIKit/Geometry.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/UIKit/Color.hpp"

namespace platform::ui {
namespace {

TEST(GeometryTests, IntersectionExcludesRectanglesThatOnlyTouch) {
    Rect base(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool intersects;
        Rect expected;
    };
    // The base spans 0 to 10 on both axes, so a rectangle starting at x = 10 shares only an edge
    // and one at (10, 10) only a corner; both count as no overlap.
    for (const Case& c : {Case{Rect(10, 0, 10, 10), false, Rect::null()},   // shared edge
                          Case{Rect(10, 10, 5, 5), false, Rect::null()},    // shared corner
                          Case{Rect(5, 5, 10, 10), true, Rect(5, 5, 5, 5)}, // overlap
                          Case{Rect(2, 2, 2, 2), true, Rect(2, 2, 2, 2)},   // inside
                          Case{Rect(20, 20, 1, 1), false, Rect::null()}}) {
        EXPECT_EQ(base.intersects(c.other), c.intersects) << describe(c.other);
        // Nullness is compared on its own, and equality only when an overlap is expected, so no
        // case depends on how two null rectangles compare.
        EXPECT_EQ(base.intersection(c.other).isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            EXPECT_EQ(base.intersection(c.other), c.expected);
        }
    }
}

TEST(GeometryTests, RectsStandardiseAndInset) {
    Rect negative(10, 10, -4, -6);
    // A negative size moves the origin back by that size: 10 - 4 = 6 and 10 - 6 = 4, and the sizes
    // become positive.
    EXPECT_EQ(negative.standardized(), Rect(6, 4, 4, 6));
    // The first and third insets trim the height (50 - 5 - 5 = 40) and the second and fourth trim
    // the width (100 - 10 - 10 = 80).
    EXPECT_EQ(insetRect(Rect(0, 0, 100, 50), EdgeInsets{5, 10, 5, 10}), Rect(10, 5, 80, 40));
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({0, 0}));
    // The far edge is excluded, so x = 10 lies outside a rectangle of width 10.
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint({10, 5}));
    EXPECT_EQ(Rect(0, 0, 1, 1).unionWith(Rect(4, 4, 1, 1)), Rect(0, 0, 5, 5));
}

TEST(GeometryTests, TransformsComposeAndInvert) {
    // The scale is applied first: (1, 1) scales to (2, 3), then moves to (12, 23).
    auto transform = AffineTransform::scale(2, 3).concatenating(AffineTransform::translation(10, 20));
    Point mapped = transform.apply(Point{1, 1});
    EXPECT_DOUBLE_EQ(mapped.x, 12);
    EXPECT_DOUBLE_EQ(mapped.y, 23);
    Point back = transform.inverted().apply(mapped);
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    Rect turned = AffineTransform::rotation(M_PI / 2).apply(Rect(0, 0, 10, 20));
    EXPECT_NEAR(turned.width(), 20, 1e-9);
    EXPECT_NEAR(turned.height(), 10, 1e-9);
    // A zero scale cannot be inverted, and the expected result is the identity.
    EXPECT_TRUE(AffineTransform::scale(0, 0).inverted().isIdentity());
}

TEST(GeometryTests, ColoursParseFromStylesheetNotation) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    for (const Case& c : {Case{"#fff", Color::white(1)}, Case{"#000000", Color::black()},
                          Case{"#ff000080", Color::rgba(1, 0, 0, 128.0 / 255)},
                          Case{"rgba(255, 0, 0, 0.5)", Color::rgba(1, 0, 0, 0.5)}, Case{"white", Color::white(1)},
                          Case{"#12", std::nullopt}, Case{"rgb(1,2)", std::nullopt}, Case{"nonsense", std::nullopt},
                          Case{"", std::nullopt}}) {
        EXPECT_EQ(Color::parse(c.text), c.expected) << c.text;
    }
    // The green value 0.5 × 255 = 127.5 has to round to 128, which is written as 80.
    EXPECT_EQ(Color::rgba(1, 0.5, 0).hexString(), "#ff8000");
}

}  // namespace
}  // namespace platform::ui
