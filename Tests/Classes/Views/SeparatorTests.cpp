/*
 * Checks Separator's default hairline (0.5 points, a light grey, no intrinsic width) and that the
 * pixel-thickness factory turns pixels into points under ScopedDevice at several screen scales.
 */
#include "Classes/Views/Separator.hpp"

#include <gtest/gtest.h>

#include "Platform/UIKit/Device.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace nqv {
namespace {

TEST(SeparatorTests, IsALightGreyHairlineWithoutIntrinsicWidth) {
    Separator separator;
    EXPECT_EQ(separator.lineThickness(), 0.5);
    EXPECT_EQ(separator.backgroundColor(), platform::ui::Color::white(2.0 / 3.0));
    EXPECT_EQ(separator.intrinsicContentSize(), (platform::ui::Size{platform::ui::kNoIntrinsicMetric, 0.5}));
    separator.setLineThickness(2);
    EXPECT_EQ(separator.intrinsicContentSize().height, 2);
}

TEST(SeparatorTests, PixelThicknessFollowsTheScreenScale) {
    struct Case {
        double scale;
        double pixels;
        double points;
    };
    // Points are pixels divided by the scale: 1 / 2 = 0.5, 1 / 3 ≈ 0.333 and 2 / 1 = 2.
    for (const Case& c : {Case{2, 1, 0.5}, Case{3, 1, 1.0 / 3}, Case{1, 2, 2}}) {
        auto identity = platform::DeviceIdentity::phone();
        identity.scale = c.scale;
        testing::ScopedDevice device(identity);
        auto separator = Separator::seperatorWithPixelThickness(c.pixels);
        EXPECT_DOUBLE_EQ(separator->lineThickness(), c.points);
        EXPECT_DOUBLE_EQ(separator->intrinsicContentSize().height, c.points);
        // The factory's separator is ready for constraints, with autoresizing-mask translation
        // off.
        EXPECT_FALSE(separator->translatesAutoresizingMaskIntoConstraints());
    }
}

}  // namespace
}  // namespace nqv
