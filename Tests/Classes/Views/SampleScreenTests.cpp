// A sample screen built from the interface kit: a label of every type, a bordered rounded view
// and an image, laid out with constraints, rendered to PNG and dumped as text.

#include <filesystem>

#include <gtest/gtest.h>

#include "Classes/Views/UIButton+Additions.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/Separator.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/Renderer.hpp"
#include "Platform/UIKit/ViewTreeDump.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// The image is 32 × 32 RGBA with 8-pixel squares alternating by (x/8 + y/8) % 2. At scale 2 it is
// 16 × 16 points, as the dump expects.
std::shared_ptr<const Image> checkerImage() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(dark ? 40 : 220), 90, 160, 255});
        }
    }
    return Image::fromPixels(32, 32, std::move(pixels), 2, "checker");
}

// The screen is 375 × 1000. Twenty labels of types 1 to 20 stack down from 12 points below the
// top. Each is pinned 12 from the left, and its right edge only needs to stay 12 in, so a label
// can be narrower than the screen.
std::shared_ptr<View> makeSampleScreen() {
    auto screen = std::make_shared<View>(Rect(0, 0, 375, 1000));
    screen->setBackgroundColor(Color::whiteColor());
    View* previous = nullptr;
    for (int type = 1; type <= 20; ++type) {
        auto label = makeAutoLayoutView<NQVLabel>();
        label->setLabelType(type);
        label->setText("Type " + std::to_string(type) + " label");
        screen->addSubview(label);
        pinEdgeToSuperviewEdge(*label, Edge::Left, 12);
        pinEdgeToSuperviewEdge(*label, Edge::Right, 12, LayoutRelation::GreaterOrEqual);
        if (previous) {
            // Each label after the first snaps below the previous one, which is what the dump
            // test's gap-free check relies on.
            autoSnapBelowView(*label, *previous);
        } else {
            pinEdgeToSuperviewEdge(*label, Edge::Top, 12);
        }
        previous = label.get();
    }
    auto separator = Separator::seperatorWithPixelThickness(1);
    screen->addSubview(separator);
    // The full-width separator sits under the last label, and the card hangs 12 points below it.
    autoSnapBelowView(*separator, *previous);
    pinEdgeToSuperviewEdge(*separator, Edge::Left);
    pinEdgeToSuperviewEdge(*separator, Edge::Right);

    auto card = makeAutoLayoutView<View>();
    card->setBackgroundColor(Color::rgba(0.9, 0.9, 1));
    card->layer().setCornerRadius(10);
    card->layer().setBorderWidth(2);
    card->layer().setBorderColor(Color::rgba(0.2, 0.2, 0.6));
    card->setClipsToBounds(true);
    screen->addSubview(card);
    pinEdge(*card, Edge::Top, Edge::Bottom, *separator, 12);
    pinEdgeToSuperviewEdge(*card, Edge::Left, 12);
    setDimensionsToSize(*card, {200, 80});

    auto image = makeAutoLayoutView<ImageView>(checkerImage());
    card->addSubview(image);
    pinEdgeToSuperviewEdge(*image, Edge::Left, 8);
    // The 16-point image centred in the 80-point card gets y = (80 − 16) / 2 = 32, which the dump
    // expects as (8, 32, 16, 16).
    alignAxisToSuperviewAxis(*image, Axis::Horizontal);

    auto button = createFormButton();
    button->setTitle("CONTINUE");
    button->setTitleColor(Color::black());
    button->layer().setBorderColor(Color::black());
    card->addSubview(button);
    // The button sits 8 points right of the image, with its centre aligned to the image's.
    pinEdge(*button, Edge::Left, Edge::Right, *image, 8);
    alignAxis(*button, Axis::Horizontal, *image);
    return screen;
}

TEST(SampleScreenTests, RendersToAPNGOfTheScreenSize) {
    auto screen = makeSampleScreen();
    screen->layoutIfNeeded();
    auto path = std::filesystem::temp_directory_path() / "nqv-sample-screen.png";
    // renderPNG returns nullptr on success. At scale 2 the 375 × 1000 screen becomes 750 × 2000
    // pixels.
    ASSERT_EQ(renderPNG(*screen, path, 2), nullptr);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    auto read = Image::fromFile(path);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixelWidth(), 750);
    EXPECT_EQ(read->pixelHeight(), 2000);
    // Setting NQV_KEEP_RENDERINGS leaves the PNG in the temp directory for inspection.
    if (!std::getenv("NQV_KEEP_RENDERINGS")) std::filesystem::remove(path);
}

// Two separately built screens must dump to identical text, so the dump holds no per-instance
// values.
TEST(SampleScreenTests, TheTextDumpIsStable) {
    auto first = makeSampleScreen();
    first->layoutIfNeeded();
    auto second = makeSampleScreen();
    second->layoutIfNeeded();
    std::string dump = dumpViewTree(*first);
    EXPECT_EQ(dump, dumpViewTree(*second));
    EXPECT_NE(dump.find("NQVLabel (12, 12, "), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"Type 10 label\" font=\"GothamHTF-Light 48\""), std::string::npos);
    EXPECT_NE(dump.find("Button ("), std::string::npos);
    EXPECT_NE(dump.find("title=\"CONTINUE\""), std::string::npos);
    EXPECT_NE(dump.find("ImageView (8, 32, 16, 16) image=\"checker\" (16, 16)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Separator ("), std::string::npos);
    // Labels stack without gaps.
    const auto& labels = first->subviews();
    for (std::size_t index = 1; index < 20; ++index) {
        EXPECT_DOUBLE_EQ(labels[index]->frame().minY(), labels[index - 1]->frame().maxY());
    }
}

}  // namespace
}  // namespace nqv
