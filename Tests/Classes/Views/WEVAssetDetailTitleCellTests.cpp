#include "Classes/Views/WEVAssetDetailTitleCell.hpp"

#include <gtest/gtest.h>

#include "Categories/NSNumber+ViewModel.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/WEVViewTitleHeader.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Tests/Classes/Views/FeatureModels.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::FeatureFields;

// Going by the texts the tests expect, the fields give the name "The Gift", the parent "Foo",
// season 2, episode 4, rating "R", year 2014 and duration 3720.
const FeatureFields kTheGift{"The Gift", "Foo", 2, 4, "R", 2014, 3720};

// The block placed by a details screen: pinned to the top and sides of a screen 375 wide.
struct Screen {
    std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 375, 400));
    std::shared_ptr<WEVAssetDetailTitleCell> block = makeAutoLayoutView<WEVAssetDetailTitleCell>();
    Screen() {
        root->addSubview(block);
        pinEdgeToSuperviewEdge(*block, Edge::Top, 10);
        pinEdgeToSuperviewEdge(*block, Edge::Left, 12);
        pinEdgeToSuperviewEdge(*block, Edge::Right, 12);
    }
};

TEST(WEVAssetDetailTitleCellTests, AnEpisodeHasThreeLinesInTwoFonts) {
    Screen screen;
    screen.block->setFeature(testing::episodeModel(kTheGift), nullptr);
    screen.root->layoutIfNeeded();

    ASSERT_TRUE(screen.block->parentTitleView());
    EXPECT_EQ(screen.block->parentTitleView()->text(), "Foo SN 2");
    auto& title = screen.block->titleView();
    ASSERT_TRUE(title->attributedText());
    const AttributedString& text = *title->attributedText();
    // Characters 0–3 are "Ep 4", 4–5 are the two spaces and the name starts at 6, which are the
    // indices sampled below.
    EXPECT_EQ(text.string(), "Ep 4  The Gift");
    // The stylesheet's title font for "Ep 4", the lighter face for the name, the paragraph
    // style only on the two spaces between.
    const Font titleFont = *text.attributesAt(0).font;
    EXPECT_EQ(titleFont.fontName(), kNQVFontName_Light);
    EXPECT_EQ(text.attributesAt(3).font, titleFont);
    EXPECT_FALSE(text.attributesAt(3).paragraphStyle);
    EXPECT_TRUE(text.attributesAt(4).paragraphStyle);
    EXPECT_FALSE(text.attributesAt(4).font);
    EXPECT_EQ(text.attributesAt(6).font->fontName(), kNQVFontName_Thin);
    EXPECT_EQ(text.attributesAt(6).font->pointSize(), titleFont.pointSize());
    EXPECT_FALSE(title->hasStyleClass("assetTitleLabel"));

    // The running time, rating and year are joined by two spaces, a bar and two spaces.
    EXPECT_EQ(screen.block->additionalInfoView()->text(), runtimeDisplay(3720) + "  |  R  |  2014");
    EXPECT_EQ(screen.block->additionalInfoView()->font().fontName(), kNQVFontName_Book);

    // Stacked 8 points apart; the info line's bottom is the block's.
    Rect parent = screen.block->parentTitleView()->frame();
    Rect titleFrame = title->frame();
    Rect info = screen.block->additionalInfoView()->frame();
    EXPECT_DOUBLE_EQ(titleFrame.minY(), parent.maxY() + 8);
    EXPECT_DOUBLE_EQ(info.minY(), titleFrame.maxY() + 8);
    EXPECT_DOUBLE_EQ(info.maxY(), screen.block->bounds().height());
    // 375 − 12 − 12 = 351, the root's width less both side pins.
    EXPECT_EQ(titleFrame.width(), 351);
}

// Each face maps to the next lighter one: Bold to Medium, Medium to Book and Light to Thin, and an
// unknown face also gets Thin. A Bold title font puts Bold on "Ep 4" and Medium on the name, while
// no font at all fails a precondition.
TEST(WEVAssetDetailTitleCellTests, TheLighterFaceFollowsTheTitleFace) {
    struct Case {
        const char* face;
        const char* lighter;
    };
    for (const Case& c : {Case{kNQVFontName_Bold, kNQVFontName_Medium}, Case{kNQVFontName_Medium, kNQVFontName_Book},
                          Case{kNQVFontName_Light, kNQVFontName_Thin}, Case{"DejaVuSans", kNQVFontName_Thin}}) {
        EXPECT_EQ(WEVAssetDetailTitleCell::lighterFaceName(c.face), c.lighter) << c.face;
    }
    WEVAssetDetailTitleCell block;
    auto title = block.attributedStringTitleForFeature(testing::episodeModel(kTheGift), nullptr,
                                                        Font::named(kNQVFontName_Bold, 24));
    EXPECT_EQ(title.attributesAt(0).font->fontName(), kNQVFontName_Bold);
    EXPECT_EQ(title.attributesAt(6).font->fontName(), kNQVFontName_Medium);
    EXPECT_THROW(block.attributedStringTitleForFeature(testing::episodeModel(kTheGift), nullptr, std::nullopt),
                 platform::PreconditionFailure);
}

// A movie has no parent line, so the title is a single run of the name alone and starts at the
// block's top.
TEST(WEVAssetDetailTitleCellTests, AMovieHangsItsTitleFromTheTop) {
    Screen screen;
    screen.block->setFeature(testing::movieModel({"Big Movie", std::nullopt, 0, 0, "PG", 1999, 0}), nullptr);
    screen.root->layoutIfNeeded();
    EXPECT_EQ(screen.block->parentTitleView(), nullptr);
    EXPECT_EQ(screen.block->parentFeatureTitle(), std::nullopt);
    const auto& text = *screen.block->titleView()->attributedText();
    EXPECT_EQ(text.string(), "Big Movie");
    EXPECT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(screen.block->titleView()->frame().minY(), 0);
    // Duration 0: an empty running time, then the bar.
    EXPECT_EQ(screen.block->additionalInfoView()->text(), "  |  PG  |  1999");
}

// Missing values and zeros still fill the fixed parts: " SN 0", "Ep 0  " with an empty name, and
// bars around an empty rating and year.
TEST(WEVAssetDetailTitleCellTests, MissingReplyValuesGiveEmptyTexts) {
    Screen screen;
    screen.block->setFeature(testing::episodeModel({std::nullopt, std::nullopt, 0, 0, std::nullopt, std::nullopt, std::nullopt}),
                             nullptr);
    EXPECT_EQ(screen.block->parentTitleView()->text(), " SN 0");
    EXPECT_EQ(screen.block->titleView()->attributedText()->string(), "Ep 0  ");
    EXPECT_EQ(screen.block->additionalInfoView()->text(), "  |    |  ");
    // A null feature is rejected with a precondition failure instead of being shown as empty.
    EXPECT_THROW(screen.block->setFeature(nullptr, nullptr), platform::PreconditionFailure);
}

TEST(WEVAssetDetailTitleCellTests, RendersAllThreeLines) {
    auto block = std::make_shared<WEVAssetDetailTitleCell>();
    block->setFeature(testing::episodeModel(kTheGift), nullptr);
    std::shared_ptr<View> host;
    // The stylesheet gives white and grey text: render it on black.
    block->setTranslatesAutoresizingMaskIntoConstraints(true);
    auto rendering = testing::renderAlone(block, Rect(0, 0, 375, 120), Color::black(), "asset-detail-title", &host);
    EXPECT_GT(rendering.inkIn(*block->parentTitleView(), *host), 30u);
    EXPECT_GT(rendering.inkIn(*block->titleView(), *host), 30u);
    EXPECT_GT(rendering.inkIn(*block->additionalInfoView(), *host), 30u);
}

// The header holds exactly one label, which gets the title, a 22-point font and no line limit, and
// fills the full 300 × 40. It is rendered on white.
TEST(WEVViewTitleHeaderTests, OneLabelOfTypeElevenFillsTheHeader) {
    auto header = std::make_shared<WEVViewTitleHeader>();
    header->setTitle("Featured");
    std::shared_ptr<View> host;
    auto rendering = testing::renderAlone(header, Rect(0, 0, 300, 40), Color::whiteColor(), "view-title-header", &host);
    ASSERT_EQ(header->subviews().size(), 1u);
    EXPECT_EQ(header->titleView()->text(), "Featured");
    EXPECT_EQ(header->titleView()->font().pointSize(), 22);
    EXPECT_EQ(header->titleView()->numberOfLines(), 0);
    EXPECT_EQ(header->titleView()->frame(), Rect(0, 0, 300, 40));
    EXPECT_GT(rendering.inkIn(header->titleView()->frame()), 50u);
}

}  // namespace
}  // namespace nqv
