/*
 * Checks the row with an image on its left. It covers the row's height per device class and how an
 * image template sets the image's aspect through a single width constraint. It checks that
 * prepareForReuse cancels the pending load and clears every field, so an image that arrives late
 * never shows. A final test checks that a rendered row has ink for its image, title and subtitle.
 * The helpers build a template asset of a given size and a 16 by 9 solid image, and count a view's
 * own width constraints.
 */
#include "Classes/Views/WEVLeftImageCell.hpp"

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Tests/Classes/Views/ScopedLayoutMetrics.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::ScopedLayoutMetrics;

// Only the size carries meaning: it sets the aspect the cell gives its image. Both optional fields
// are left empty.
std::shared_ptr<const ImageAsset> asset(double width, double height) {
    return ImageAsset::imageAssetWithIdentifier("DETAILS", "DETAILS", {width, height}, std::nullopt, std::nullopt);
}

// 16 × 9 = 144 pixels of four bytes each, so 576 bytes; the first byte of each pixel varies with
// `red` and the last is 255.
std::shared_ptr<const Image> solidImage(std::uint8_t red) {
    std::vector<std::uint8_t> pixels;
    for (int index = 0; index < 16 * 9; ++index) pixels.insert(pixels.end(), {red, 40, 40, 255});
    return Image::fromPixels(16, 9, std::move(pixels));
}

// Only constraints held by the view itself are counted, and only those whose first item is the
// view and whose attribute is Width; constraints held by a superview are not seen.
std::size_t widthConstraintsOn(const View& view) {
    std::size_t count = 0;
    for (const auto& constraint : view.constraints()) {
        if (constraint->firstItem() == &view && constraint->firstAttribute() == LayoutAttribute::Width) ++count;
    }
    return count;
}

TEST(WEVLeftImageCellTests, RowHeightPerDeviceClass) {
    struct Case {
        Size screen;
        double height;
    };
    for (const Case& c : {Case{ScopedLayoutMetrics::kIPad, 92}, Case{ScopedLayoutMetrics::kIPhone6Plus, 92},
                          Case{ScopedLayoutMetrics::kIPhone6, 92}, Case{ScopedLayoutMetrics::kIPhone5, 78}}) {
        ScopedLayoutMetrics metrics(c.screen);
        // Streaming the screen width names the failing device class in the message.
        EXPECT_EQ(WEVLeftImageCell::cellHeight(), c.height) << c.screen.width;
    }
}

TEST(WEVLeftImageCellTests, TheTemplateGivesTheImageItsWidth) {
    ScopedLayoutMetrics metrics(ScopedLayoutMetrics::kIPhone6);
    auto cell = std::make_shared<WEVLeftImageCell>();
    cell->setFrame(Rect(0, 0, 375, WEVLeftImageCell::cellHeight()));
    cell->templateImage(asset(400, 300));
    // The second template must replace the first one's constraint rather than add a second.
    cell->templateImage(asset(1600, 900));
    // One aspect constraint, the later template's: the image is 16/9 of the row less the gap.
    EXPECT_EQ(widthConstraintsOn(*cell->contentImageView()), 1u);
    cell->layoutIfNeeded();
    Rect image = cell->contentImageView()->frame();
    // The image is 90 high, the 92-point row less the 2-point gap below it, and so 90 × 16 / 9 =
    // 160 wide; the title starts 8 to the right of it, at 168.
    EXPECT_DOUBLE_EQ(image.height(), 90);
    EXPECT_NEAR(image.width(), 90 * 16.0 / 9.0, 0.01);
    EXPECT_EQ(image.origin, Point(0, 0));
    EXPECT_NEAR(cell->titleLabel()->frame().minX(), image.maxX() + 8, 0.01);
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().minY(), 8);
    // No template leaves the image without a width constraint of its own.
    cell->templateImage(nullptr);
    EXPECT_EQ(cell->imageAspectConstraint(), nullptr);
    EXPECT_EQ(widthConstraintsOn(*cell->contentImageView()), 0u);
}

TEST(WEVLeftImageCellTests, AReusedRowIsEmptyAndALateImageNeverReachesIt) {
    // Virtual time and the manual loader let the test decide when the load finishes and when
    // queued work runs.
    platform::VirtualTimeScope time;
    auto loader = std::make_shared<ManualImageLoader>();
    WEVLeftImageCell cell;
    cell.contentImageView()->setLoader(loader);
    cell.contentImageView()->setURL("https://images.example.com/previous-row.jpg");
    cell.titleLabel()->setText("Previous row");
    cell.subTitleLabel()->setText("Ep 3");

    cell.prepareForReuse();
    EXPECT_EQ(loader->cancelledURLs(), (std::vector<std::string>{"https://images.example.com/previous-row.jpg"}));
    // The load completes only after reuse, and runUntilIdle flushes any delivery it queued, so an
    // image here would mean the stale result got through.
    loader->complete("https://images.example.com/previous-row.jpg", solidImage(200));
    time.runUntilIdle();
    EXPECT_EQ(cell.contentImageView()->image(), nullptr);
    EXPECT_FALSE(cell.contentImageView()->url().has_value());
    // Reuse also zeroes the crossfade.
    EXPECT_EQ(cell.contentImageView()->crossfadeDuration(), 0);
    EXPECT_EQ(cell.titleLabel()->text(), "");
    EXPECT_EQ(cell.subTitleLabel()->text(), "");
}

TEST(WEVLeftImageCellTests, RendersImageTitleAndSubtitle) {
    ScopedLayoutMetrics metrics(ScopedLayoutMetrics::kIPhone6);
    auto loader = std::make_shared<ManualImageLoader>();
    loader->cacheImage("https://images.example.com/row.jpg", solidImage(220));
    auto cell = std::make_shared<WEVLeftImageCell>();
    cell->setBackgroundColor(Color::black());
    cell->contentImageView()->setLoader(loader);
    cell->templateImage(asset(1600, 900));
    cell->contentImageView()->setURL("https://images.example.com/row.jpg");
    cell->titleLabel()->setText("The Gift");
    cell->subTitleLabel()->setText("Foo Ep 4");
    std::shared_ptr<View> host;
    // The host is passed back so that subview rectangles can be converted into the rendered
    // image's points.
    auto rendering = testing::renderAlone(cell, Rect(0, 0, 375, 92), Color::black(), "left-image-cell", &host);
    EXPECT_GT(rendering.inkIn(*cell->contentImageView(), *host), 1000u);
    EXPECT_GT(rendering.inkIn(*cell->titleLabel(), *host), 20u);
    EXPECT_GT(rendering.inkIn(*cell->subTitleLabel(), *host), 20u);
    // This strip lies below the 160 × 90 image, inside the 2-point gap, so it must stay black.
    EXPECT_EQ(rendering.inkIn(Rect(0, 90, 160, 2)), 0u);  // the gap between rows
}

}  // namespace
}  // namespace nqv
