/*
 * Renders view trees into RGBA images and PNG files and checks sampled pixels for backgrounds,
 * borders, clipping, alpha and text. renderImage takes a view and a scale and returns an image,
 * and pixelAt reads single pixels from it, while renderPNG writes to a path and returns an error
 * or null. Other tests load named images from a swapped bundle resource directory, check the text
 * dump of a view tree and switch device identities. ScopedDevice applies an identity for its
 * lifetime, and the main screen follows it.
 */
#include "Platform/UIKit/Renderer.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "Platform/Foundation/Bundle.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/ViewTreeDump.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace platform::ui {
namespace {

std::array<std::uint8_t, 4> pixelAt(const Image& image, int x, int y) {
    // Pixels are stored row by row at 4 bytes each; in a 40-wide image, (5, 5) starts at byte (5 ×
    // 40 + 5) × 4 = 820.
    const auto* p = &image.pixels()[(static_cast<std::size_t>(y) * image.pixelWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(RendererTests, DrawsBackgroundsBordersClippingAndAlpha) {
    View root(Rect(0, 0, 40, 20));
    root.setBackgroundColor(Color::whiteColor());
    auto box = std::make_shared<View>(Rect(0, 0, 20, 20));
    box->setBackgroundColor(Color::rgba(1, 0, 0));
    box->layer().setBorderWidth(2);
    box->layer().setBorderColor(Color::rgba(0, 0, 1));
    auto faded = std::make_shared<View>(Rect(20, 0, 20, 20));
    faded->setBackgroundColor(Color::black());
    faded->setAlpha(0.5);
    root.addSubview(box);
    root.addSubview(faded);
    // The overflow child spans 10 to 60 on each axis, far past its 20×20 parent and across the
    // faded neighbour; only clipping on box keeps it inside.
    auto overflow = std::make_shared<View>(Rect(10, 10, 50, 50));
    overflow->setBackgroundColor(Color::rgba(0, 1, 0));
    box->setClipsToBounds(true);
    box->addSubview(overflow);

    auto image = renderImage(root, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 40);
    // (5, 5) lies inside the 2-point border, so it shows box's red background.
    EXPECT_EQ(pixelAt(*image, 5, 5), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    // x = 0 lies within the 2-point left border, so the pixel is blue.
    EXPECT_EQ(pixelAt(*image, 0, 10), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));   // border
    EXPECT_EQ(pixelAt(*image, 15, 15), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));  // child inside
    auto grey = pixelAt(*image, 30, 5);  // black at half alpha over white
    // Black at alpha 0.5 over white gives 255 × 0.5 ≈ 127.5, so the channel should be within 2 of
    // 128.
    EXPECT_NEAR(grey[0], 128, 2);
    EXPECT_EQ(pixelAt(*image, 25, 15)[0], grey[0]);  // the clipped child does not leak into the neighbour
}

TEST(RendererTests, DrawsTextWhereTheLayoutPutsIt) {
    Label label(Rect(0, 0, 100, 30));
    label.setBackgroundColor(Color::whiteColor());
    label.setText("W");
    label.setFont(Font::systemFont(24));
    auto image = renderImage(label, 1);
    int dark = 0;
    for (int y = 0; y < image->pixelHeight(); ++y) {
        // A pixel counts as dark when its red channel is below 100; more than 20 dark pixels shows
        // the glyph was drawn.
        for (int x = 0; x < image->pixelWidth(); ++x) dark += pixelAt(*image, x, y)[0] < 100;
    }
    EXPECT_GT(dark, 20);
    EXPECT_LT(pixelAt(*image, 90, 15)[0], 256);
    EXPECT_EQ(pixelAt(*image, 90, 15)[0], 255);  // right of the glyph stays white
}

TEST(RendererTests, WritesAPNGAndReportsUnwritablePaths) {
    View view(Rect(0, 0, 10, 5));
    view.setBackgroundColor(Color::black());
    auto path = std::filesystem::temp_directory_path() / "nqv-ui-render.png";
    // A null return means the write succeeded, and scale 2 turns the 10×5 view into a 20×10 file.
    EXPECT_EQ(renderPNG(view, path, 2), nullptr);
    auto read = Image::fromFile(path);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixelWidth(), 20);
    EXPECT_EQ(read->pixelHeight(), 10);
    std::filesystem::remove(path);
    auto error = renderPNG(view, "/nonexistent-directory/x.png");
    ASSERT_NE(error, nullptr);
    // An unwritable path returns an error in the renderer's domain instead of writing.
    EXPECT_EQ(error->domain, kRendererErrorDomain);
}

TEST(RendererTests, NamedImagesComeFromTheResources) {
    auto directory = std::filesystem::temp_directory_path() / "nqv-ui-resources";
    std::filesystem::create_directories(directory);
    View source(Rect(0, 0, 8, 4));
    source.setBackgroundColor(Color::rgba(0, 1, 0));
    // Rendering the 8×4 view at scale 2 writes a 16×8 file under the @2x name.
    ASSERT_EQ(renderPNG(source, directory / "close@2x.png", 2), nullptr);
    auto& bundle = Bundle::main();
    auto previous = bundle.resourceDirectory();
    bundle.setResourceDirectoryForTesting(directory);
    // The cache is cleared so lookups cached earlier cannot hide the swapped directory.
    Image::clearCache();
    auto image = Image::named("close");
    auto missing = Image::named("absent");
    // A name that climbs out of the resource directory with .. finds nothing.
    auto escaping = Image::named("../close");
    // The directory and cache are restored before any ASSERT, so a failed check cannot leave the
    // shared bundle pointing at a deleted folder.
    bundle.setResourceDirectoryForTesting(previous);
    Image::clearCache();
    std::filesystem::remove_all(directory);
    ASSERT_NE(image, nullptr);
    // The name close finds the @2x file, so the image reports scale 2 and a size of 16 × 8 pixels
    // / 2 = 8 × 4 points.
    EXPECT_EQ(image->size(), (Size{8, 4}));
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(escaping, nullptr);
    ImageView view(image);
    EXPECT_EQ(view.intrinsicContentSize(), (Size{8, 4}));
    // Aspect-fitting 8×4 into 16×16 scales it by 2 to 16×8 and centres it vertically at (16 − 8) /
    // 2 = 4.
    EXPECT_EQ(ImageView::imageRect({8, 4}, Rect(0, 0, 16, 16), ContentMode::ScaleAspectFit), Rect(0, 4, 16, 8));
}

TEST(ViewTreeDumpTests, ListsClassFrameTextAndVisibility) {
    View root(Rect(0, 0, 100, 50));
    auto label = std::make_shared<Label>(Rect(10, 5, 80, 20));
    label->setText("Hello");
    label->setFont(Font::systemFont(12));
    label->setStyleClass("");
    auto hidden = std::make_shared<View>(Rect(0, 0, 1, 1));
    hidden->setHidden(true);
    hidden->setAlpha(0.25);
    root.addSubview(label);
    root.addSubview(hidden);
    // Each line holds the class name and frame, indented two spaces per level; labels add their
    // text and font, and hidden views add hidden and their alpha.
    EXPECT_EQ(dumpViewTree(root),
              "View (0, 0, 100, 50)\n"
              "  Label (10, 5, 80, 20) text=\"Hello\" font=\".SystemFont 12\"\n"
              "  View (0, 0, 1, 1) hidden alpha=0.25\n");
}

TEST(DeviceTests, TheScreenIsTheDevicesIdentity) {
    nqv::testing::ScopedDevice phone(DeviceIdentity::phone());
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 375, 667));
    {
        nqv::testing::ScopedDevice tablet(DeviceIdentity::tablet());
        EXPECT_TRUE(Device::isPad());
        EXPECT_EQ(Screen::main().bounds().size, (Size{1024, 768}));
    }
    // Leaving the inner scope restores the phone identity, so isPad is false again.
    EXPECT_FALSE(Device::isPad());
    // fromSettings builds an identity from key-value settings; here it gives a 768×1024 screen at
    // scale 3.
    auto configured = DeviceIdentity::fromSettings({{"idiom", "tablet"}, {"width", 768}, {"height", 1024}, {"scale", 3}});
    ASSERT_TRUE(configured.has_value());
    nqv::testing::ScopedDevice tall(*configured);
    EXPECT_EQ(Screen::main().bounds().size, (Size{768, 1024}));
    EXPECT_EQ(Screen::main().scale(), 3);
    EXPECT_EQ(Device::systemMajorVersion(), 7);
}

}  // namespace
}  // namespace platform::ui
