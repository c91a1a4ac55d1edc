/*
 * Tests the tablet carousel cell, an 800 × 300 slide placed at the origin of a 1024 × 400 root,
 * with tablet layout metrics, virtual time and a manual image loader. setViewModel fills the title
 * and rating labels, lays them out from the bottom up, sets the image's aspect constraint and
 * requests the image URL. applyLayoutAttributes passes the fades to the image and the texts.
 * prepareForReuse empties everything and cancels the pending load. A tap goes to the image or to
 * the metadata depending on its height, and a render checks that the picture and both texts
 * appear.
 */
#include "Classes/Views/TabletCarouselCollectionViewCell.hpp"

#include <gtest/gtest.h>

#include "Classes/Views/CarouselLayoutAttributes.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/Views/ScopedLayoutMetrics.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::ScopedLayoutMetrics;

// Records each tap as a word, in order, so a test can check that one touch gave exactly one
// report, and of which kind.
class RecordingTapDelegate : public WEVItemCellTapDelegate {
public:
    std::vector<std::string> taps;
    void tappedImageForCell(View&) override { taps.push_back("image"); }
    void tappedMetadataForCell(View&) override { taps.push_back("metadata"); }
};

// Makes a slide with a 1600 × 600 template image and one image whose URL asks for size 1x1. The
// cell rewrites that URL, and the URL test expects size=1600x600&format=jpeg instead.
std::shared_ptr<AggregateViewModel> slide(std::optional<std::string> title, std::optional<std::string> rating) {
    auto model = std::make_shared<AggregateViewModel>();
    model->setTitle(std::move(title));
    model->setRating(std::move(rating));
    model->setTemplateImage(ImageAsset::imageAssetWithIdentifier("STAGE", "STAGE", {1600, 600}, std::nullopt, std::nullopt));
    // One templated image: the cell asks for it at its own size in pixels.
    model->setImages(ImageList::imageListWithImages(ImageList::Images{ImageAsset::imageAssetWithIdentifier(
        "STAGE", "STAGE", {1600, 600}, std::nullopt, std::string("https://images.example.com/slide?size=1x1"))}));
    return model;
}

// A slide 800 × 300 in a host on an iPad class device.
class TabletCarouselCollectionViewCellTests : public ::testing::Test {
protected:
    // The loader is installed before any model is set, so every image request from the tests goes
    // to the manual loader, which can cache or record cancellations.
    TabletCarouselCollectionViewCellTests() {
        cell->imageView()->setLoader(loader);
        root->addSubview(cell);
        root->layoutIfNeeded();
    }
    // Members are initialised in declaration order, so the metrics and the virtual time are in
    // place before the cell is created below.
    ScopedLayoutMetrics metrics{ScopedLayoutMetrics::kIPad};
    platform::VirtualTimeScope time;
    std::shared_ptr<ManualImageLoader> loader = std::make_shared<ManualImageLoader>();
    std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 1024, 400));
    std::shared_ptr<TabletCarouselCollectionViewCell> cell =
        std::make_shared<TabletCarouselCollectionViewCell>(Rect(0, 0, 800, 300));
};

TEST_F(TabletCarouselCollectionViewCellTests, ShowsTheSlideWithTextsStackedFromTheBottom) {
    cell->setViewModel(slide("Big Movie", "PG-13"));
    root->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel()->attributedText()->string(), "Big Movie");
    // A short title like this one does not get the large-title style class.
    EXPECT_FALSE(cell->titleLabel()->hasStyleClass("largeSlideTitleLabel"));
    EXPECT_EQ(cell->metaLabel()->text(), "PG-13");
    EXPECT_EQ(cell->imageView()->frame(), Rect(0, 0, 800, 300));
    Rect meta = cell->metaLabel()->frame();
    // The rating's bottom is 14 above the slide's bottom (286) and its left edge is at 24. The
    // title then sits 12 above the rating.
    EXPECT_DOUBLE_EQ(meta.maxY(), 300 - 14);
    EXPECT_DOUBLE_EQ(meta.minX(), 24);
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().maxY(), meta.minY() - 12);
    EXPECT_EQ(cell->imageView()->url(), "https://images.example.com/slide?size=1600x600&format=jpeg");
}

TEST_F(TabletCarouselCollectionViewCellTests, OneAspectConstraintAndEmptyTextsForAbsentValues) {
    cell->setViewModel(slide("First", "R"));
    // The second model replaces the first, so the check below shows the aspect constraint is
    // swapped rather than added.
    cell->setViewModel(slide(std::nullopt, std::nullopt));
    std::size_t heights = 0;
    for (const auto& constraint : cell->imageView()->constraints()) {
        // Counts the image view's own constraints whose first attribute is Height; more than one
        // would mean a constraint left over from the earlier model.
        if (constraint->firstAttribute() == LayoutAttribute::Height) ++heights;
    }
    EXPECT_EQ(heights, 1u);
    EXPECT_EQ(cell->titleLabel()->attributedText()->string(), "");
    EXPECT_EQ(cell->metaLabel()->text(), "");
    auto bare = std::make_shared<AggregateViewModel>();
    // A model with no template image leaves the cell with no aspect constraint at all.
    cell->setViewModel(bare);
    EXPECT_EQ(cell->imageAspectConstraint(), nullptr);
}

TEST_F(TabletCarouselCollectionViewCellTests, TakesTheFadesOfItsAttributes) {
    CarouselLayoutAttributes attributes;
    // The text alpha is negative on purpose. The test requires only that the labels end at or
    // below zero, and no particular clamping.
    attributes.setImageAlpha(0.29125);
    attributes.setTextAlpha(-1.835);
    cell->applyLayoutAttributes(attributes);
    EXPECT_DOUBLE_EQ(cell->imageView()->alpha(), 0.29125);
    EXPECT_LE(cell->titleLabel()->alpha(), 0);
    EXPECT_LE(cell->metaLabel()->alpha(), 0);
}

TEST_F(TabletCarouselCollectionViewCellTests, AReusedSlideIsEmpty) {
    cell->setViewModel(slide("Big Movie", "PG"));
    cell->prepareForReuse();
    EXPECT_FALSE(cell->imageView()->url().has_value());
    EXPECT_EQ(cell->imageView()->image(), nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->metaLabel()->text(), "");
    // Nothing was cached, so the load started by setViewModel was still open, and reuse cancels
    // it.
    EXPECT_FALSE(loader->cancelledURLs().empty());
}

// The slide is 300 high, so its bottom fifth starts at 300 × 4 / 5 = 240. Taps at 30 and 240 count
// as image taps, and 255 counts as a metadata tap. After the delegate is cleared, taps report
// nothing.
TEST_F(TabletCarouselCollectionViewCellTests, TapsAboveTheBottomFifthAreImageTaps) {
    auto delegate = std::make_shared<RecordingTapDelegate>();
    cell->setViewModel(slide("Big Movie", "PG"));
    cell->setTapDelegate(delegate);
    struct Case {
        double y;
        const char* tap;
    };
    for (const Case& c : {Case{30, "image"}, Case{240, "image"}, Case{255, "metadata"}}) {
        delegate->taps.clear();
        // The cell sits at the root's origin, so these root points are also cell points.
        TouchInput::tapAt(*root, Point(400, c.y));
        ASSERT_EQ(delegate->taps.size(), 1u) << c.y;
        EXPECT_EQ(delegate->taps[0], c.tap) << c.y;
    }
    cell->setTapDelegate(nullptr);
    delegate->taps.clear();
    TouchInput::tapAt(*root, Point(400, 30));
    EXPECT_TRUE(delegate->taps.empty());
}

TEST_F(TabletCarouselCollectionViewCellTests, RendersImageAndTexts) {
    std::vector<std::uint8_t> pixels;
    // 16 × 6 = 96 pixels of opaque RGBA red (200, 60, 60).
    for (int index = 0; index < 16 * 6; ++index) pixels.insert(pixels.end(), {200, 60, 60, 255});
    // Cached under exactly the URL the cell requests, so the rendered slide shows this red
    // picture.
    loader->cacheImage("https://images.example.com/slide?size=1600x600&format=jpeg", Image::fromPixels(16, 6, pixels));
    auto model = slide("Big Movie", "PG-13");
    cell->setViewModel(model);
    std::shared_ptr<View> host;
    auto rendering = testing::renderAlone(cell, Rect(0, 0, 800, 300), Color::black(), "tablet-carousel-cell", &host);
    EXPECT_GT(rendering.inkIn(Rect(0, 0, 800, 100)), 100000u);  // the picture fills the slide
    // The texts over it: white title and grey rating differ from the picture's red.
    testing::Rendering onPicture{rendering.image, Color::rgba(200 / 255.0, 60 / 255.0, 60 / 255.0)};
    EXPECT_GT(onPicture.inkIn(*cell->titleLabel(), *host), 50u);
    EXPECT_GT(onPicture.inkIn(*cell->metaLabel(), *host), 30u);
}

}  // namespace
}  // namespace nqv
