/*
 * Tests small view helpers, each on its own. subviewOf searches a view tree depth first and checks
 * the root before its children. The palette getters return fixed colours. createFormButton makes
 * an auto-layout button with a 1-point border, clipping, the medium font at 18 and square corners.
 * The constraint helpers hang a label by its last baseline and end a view at another view's
 * centre.
 */
#include "Classes/Views/UIView+Additions.hpp"

#include <gtest/gtest.h>

#include "Classes/Views/UIButton+Additions.hpp"
#include "Classes/Views/UIColor+Appearance.hpp"
#include "Classes/Views/UIView+BaselineConstraints.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// deep sits under first and second is a later sibling of first. Both carry tag 1, so pre-order
// finds deep first. A predicate that is always true returns the root itself, which shows the root
// is checked before any child. No match gives null.
TEST(UIViewAdditionsTests, SubviewSearchIsDepthFirstPreOrder) {
    auto root = std::make_shared<View>();
    auto first = std::make_shared<View>();
    auto deep = std::make_shared<View>();
    auto second = std::make_shared<View>();
    root->addSubview(first);
    first->addSubview(deep);
    root->addSubview(second);
    deep->setTag(1);
    second->setTag(1);
    EXPECT_EQ(subviewOf(*root, [](View& view) { return view.tag() == 1; }), deep.get());
    EXPECT_EQ(subviewOf(*root, [](View&) { return true; }), root.get());
    EXPECT_EQ(subviewOf(*root, [](View& view) { return view.tag() == 9; }), nullptr);
}

TEST(UIColorAppearanceTests, PaletteValues) {
    EXPECT_EQ(Appearance::playerTintColor(), Color::white(1));
    EXPECT_EQ(Appearance::alphaUnderlayColor(), Color::white(1, 0.2));
    // The selected segment colour is an RGB grey of 240 out of 255 on each channel, while the
    // others are white levels with optional alpha.
    EXPECT_EQ(Appearance::segmentSelectedOptionColor(), Color::rgba(240.0 / 255, 240.0 / 255, 240.0 / 255));
    EXPECT_EQ(Appearance::segmentNotSelectedOptionColor(), Color::white(0.4));
}

TEST(UIButtonAdditionsTests, FormButtonHasABorderClippingAndTheMediumFont) {
    auto button = createFormButton();
    EXPECT_FALSE(button->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(button->layer().borderWidth(), 1);
    EXPECT_TRUE(button->layer().masksToBounds());
    EXPECT_EQ(button->titleLabel().font(), *Font::named(kNQVFontName_Medium, 18));
    EXPECT_EQ(button->currentTitle(), "");
    EXPECT_EQ(button->layer().cornerRadius(), 0);
}

TEST(UIViewBaselineConstraintsTests, HangsATitleFromItsBaselineAndEndsAViewAtACentre) {
    auto header = std::make_shared<View>(Rect(0, 0, 320, 200));
    auto title = std::make_shared<NQVLabel>();
    title->setLabelType(11);
    title->setText("Series");
    header->addSubview(title);
    // The constraint ties the label's last baseline, not its top, 44 below the header's top, and
    // turns off the label's autoresizing translation.
    auto baseline = autoConstrainBaselineToAttribute(*title, LayoutAttribute::Top, *header, 44);
    pinEdgeToSuperviewEdge(*title, Edge::Left, 12);
    EXPECT_EQ(baseline->firstAttribute(), LayoutAttribute::LastBaseline);
    EXPECT_FALSE(title->translatesAutoresizingMaskIntoConstraints());

    auto tapArea = std::make_shared<View>();
    header->addSubview(tapArea);
    // The tap area's right edge equals the header's centre X plus 0, so it ends at 320 / 2 = 160.
    autoConstrainAttribute(*tapArea, LayoutAttribute::Right, LayoutAttribute::CenterX, *header, 0);
    pinEdgeToSuperviewEdge(*tapArea, Edge::Left);
    pinEdgeToSuperviewEdge(*tapArea, Edge::Top);
    setDimension(*tapArea, Dimension::Height, 44);
    header->layoutIfNeeded();

    // The baseline y is the label's bottom minus its baseline offset from the bottom. A tolerance
    // is used because font metrics can be fractional.
    double titleBaseline = title->frame().maxY() - title->lastBaselineOffsetFromBottom();
    EXPECT_NEAR(titleBaseline, 44, 1e-6);
    EXPECT_EQ(tapArea->frame().maxX(), 160);
}

}  // namespace
}  // namespace nqv
