/*
 * Tests NQVLabel's numbered label types, which set face, size, line count, line break mode and
 * shrinking from a fixed table, and InsetLabel's padding. LabelLook gathers the six properties a
 * type can set, so the local operator== compares whole looks at once. A type writes only the
 * properties it sets, so the tests check both the table and what a type leaves alone.
 */
#include "Classes/Views/NQVLabel.hpp"

#include <gtest/gtest.h>

#include "Classes/Views/NQVFonts.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Tests/Classes/Views/RecordingGraphicsContext.hpp"

namespace nqv {
namespace {

using platform::ui::Font;
using platform::ui::LineBreakMode;

struct LabelLook {
    std::string fontName;
    double fontSize;
    int numberOfLines;
    LineBreakMode lineBreakMode;
    double minimumScaleFactor;
    bool shrinks;
};

LabelLook lookOf(const NQVLabel& label) {
    return {label.font().fontName(), label.font().pointSize(), label.numberOfLines(), label.lineBreakMode(),
            label.minimumScaleFactor(), label.adjustsFontSizeToFitWidth()};
}

// Exact double comparison is used on purpose: every expected value comes straight from constants,
// never from arithmetic.
bool operator==(const LabelLook& a, const LabelLook& b) {
    return a.fontName == b.fontName && a.fontSize == b.fontSize && a.numberOfLines == b.numberOfLines &&
           a.lineBreakMode == b.lineBreakMode && a.minimumScaleFactor == b.minimumScaleFactor && a.shrinks == b.shrinks;
}

// wraps expands to zero lines with word wrap, and otherwise to one line with tail truncation.
// shrinks expands to a 0.5 scale floor with font adjusting. For example, row 10 expects Light 48,
// one line, tail truncation, 0.5 and shrinking on.
TEST(NQVLabelTests, EveryLabelTypeSetsItsFaceSizeAndLineBehaviour) {
    struct Row {
        int type;
        const char* face;
        double size;
        bool wraps;
        bool shrinks;
    };
    const Row table[] = {
        {2, kNQVFontName_Medium, 8, false, false},   {3, kNQVFontName_Light, 12, false, false},
        {4, kNQVFontName_Medium, 12, true, false},   {5, kNQVFontName_Light, 12, true, false},
        {6, kNQVFontName_Light, 16, true, false},    {7, kNQVFontName_ExtraLight, 12, false, false},
        {10, kNQVFontName_Light, 48, false, true},   {11, kNQVFontName_Light, 22, false, false},
        {12, kNQVFontName_Light, 18, false, false},  {13, kNQVFontName_Light, 12, false, true},
        {14, kNQVFontName_Medium, 22, false, false}, {15, kNQVFontName_Light, 18, false, false},
        {16, kNQVFontName_Light, 14, true, false},   {17, kNQVFontName_Medium, 18, true, false},
        {18, kNQVFontName_Light, 18, true, false},   {19, kNQVFontName_Light, 44, true, false},
        {20, kNQVFontName_Light, 26, false, true},
    };
    for (const Row& row : table) {
        NQVLabel label;
        label.setLabelType(row.type);
        LabelLook expected{row.face,
                           row.size,
                           row.wraps ? 0 : 1,
                           row.wraps ? LineBreakMode::WordWrap : LineBreakMode::TruncateTail,
                           row.shrinks ? 0.5 : 0,
                           row.shrinks};
        EXPECT_TRUE(lookOf(label) == expected) << "type " << row.type << ": " << label.font().fontName() << " "
                                               << label.font().pointSize();
    }
}

TEST(NQVLabelTests, TypesWithoutSettingsChangeNothing) {
    // Types 1, 8 and 9, and the out-of-table values 0, 21 and -1, leave a preset Bold 30 look
    // untouched. Type 1 on a fresh label keeps the default label font.
    for (std::int64_t type : {1, 8, 9, 0, 21, -1}) {
        NQVLabel label;
        label.setFont(Font::named(kNQVFontName_Bold, 30));
        label.setNumberOfLines(3);
        label.setLineBreakMode(LineBreakMode::Clip);
        label.setMinimumScaleFactor(0.7);
        LabelLook before = lookOf(label);
        label.setLabelType(type);
        EXPECT_TRUE(lookOf(label) == before) << "type " << type;
    }
    NQVLabel plain;
    plain.setLabelType(1);
    EXPECT_EQ(plain.font(), Font::defaultLabelFont());
}

// Type 4 then 2 keeps 4's wrapping under 2's Medium 8 font. Type 10 then 3 keeps 10's shrinking.
// Types 12 and 15 yield identical looks.
TEST(NQVLabelTests, ALaterTypeNeverUndoesAnEarlierOne) {
    NQVLabel wrapped;
    wrapped.setLabelType(4);
    wrapped.setLabelType(2);
    EXPECT_EQ(wrapped.font(), *Font::named(kNQVFontName_Medium, 8));
    EXPECT_EQ(wrapped.numberOfLines(), 0);
    EXPECT_EQ(wrapped.lineBreakMode(), LineBreakMode::WordWrap);

    NQVLabel shrinking;
    shrinking.setLabelType(10);
    shrinking.setLabelType(3);
    EXPECT_TRUE(shrinking.adjustsFontSizeToFitWidth());
    EXPECT_EQ(shrinking.minimumScaleFactor(), 0.5);

    NQVLabel twelve, fifteen;
    twelve.setLabelType(12);
    fifteen.setLabelType(15);
    EXPECT_TRUE(lookOf(twelve) == lookOf(fifteen));
}

// natural is the one-line width at 48 points. At 0.75 of it the scale is 0.75 and the text fits.
// At 0.25 the scale stops at the 0.5 floor and the text truncates. At twice the width the scale
// stays 1.
TEST(NQVLabelTests, TypeTenShrinksAWideLineDownToHalfInsteadOfTruncating) {
    NQVLabel label;
    label.setLabelType(10);
    label.setText("Wide headline");
    double natural = label.intrinsicContentSize().width;
    struct Case {
        double width;
        double scale;
        bool truncated;
    };
    for (const Case& c : {Case{natural * 0.75, 0.75, false}, Case{natural * 0.25, 0.5, true}, Case{natural * 2, 1, false}}) {
        EXPECT_NEAR(label.fontScaleForWidth(c.width), c.scale, 0.001) << c.width;
        EXPECT_EQ(label.layoutForWidth(c.width).isTruncated(), c.truncated) << c.width;
    }
}

// Setting a face that is not registered leaves the label on the default label font instead of the
// named face.
TEST(NQVLabelTests, AnUnregisteredFaceFallsBackToTheDefaultLabelFont) {
    auto style = NQVLabel::styleForLabelType(3);
    ASSERT_TRUE(style.has_value());
    NQVLabel label;
    label.setFont(Font::named("NotRegistered", 12));
    EXPECT_EQ(label.font(), Font::defaultLabelFont());
}

// The className override lets the test see which class the factory built.
class SubtitleLabel : public NQVLabel {
public:
    std::string className() const override { return "SubtitleLabel"; }
};

// The factory builds the asked-for class, with autoresizing constraints off and the Light 16
// wrapping look that type 6 gives in the table.
TEST(NQVLabelTests, FormParagraphLabelIsAWrappingLightSixteenOfTheAskingClass) {
    auto label = NQVLabel::createFormParagraphLabel<SubtitleLabel>();
    EXPECT_EQ(label->className(), "SubtitleLabel");
    EXPECT_FALSE(label->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(label->font(), *Font::named(kNQVFontName_Light, 16));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), LineBreakMode::WordWrap);
}

// Insets start at zero. Insets of 5, 10, 5 and 10 add 10 plus 10 to the width and 5 plus 5 to the
// height. The text rect keeps the unpadded size, and drawing starts 10 points in and about 5
// points down.
TEST(InsetLabelTests, InsetsGrowTheIntrinsicSizeAndMoveTheText) {
    InsetLabel plain;
    InsetLabel padded;
    EXPECT_EQ(padded.insets(), (platform::ui::EdgeInsets{}));
    for (InsetLabel* label : {&plain, &padded}) {
        label->setFont(Font::systemFont(14));
        label->setText("abc");
    }
    padded.setInsets({5, 10, 5, 10});
    auto base = plain.intrinsicContentSize();
    auto grown = padded.intrinsicContentSize();
    EXPECT_DOUBLE_EQ(grown.width, base.width + 20);
    EXPECT_DOUBLE_EQ(grown.height, base.height + 10);
    EXPECT_EQ(padded.textRectForBounds(platform::ui::Rect(0, 0, 200, 100), 1).size,
              plain.textRectForBounds(platform::ui::Rect(0, 0, 200, 100), 1).size);

    testing::RecordingGraphicsContext context;
    padded.drawTextInRect(context, platform::ui::Rect(0, 0, grown.width, grown.height));
    ASSERT_EQ(context.texts.size(), 1u);
    EXPECT_DOUBLE_EQ(context.texts[0].origin.x, 10);
    EXPECT_NEAR(context.texts[0].origin.y, 5, 0.5);  // centred in a box one pixel-rounding taller
}

// Pinned only at the top and left, the label takes its size from its intrinsic size. New insets
// must therefore invalidate that size for the next layout pass to grow the frame by 20 by 10.
TEST(InsetLabelTests, ChangingInsetsChangesTheLaidOutSizeOnTheNextPass) {
    auto root = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 300, 300));
    auto label = platform::ui::makeAutoLayoutView<InsetLabel>();
    label->setText("abc");
    root->addSubview(label);
    platform::ui::pinEdgeToSuperviewEdge(*label, platform::ui::Edge::Top);
    platform::ui::pinEdgeToSuperviewEdge(*label, platform::ui::Edge::Left);
    root->layoutIfNeeded();
    auto before = label->frame().size;
    label->setInsets({5, 10, 5, 10});
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(label->frame().size.width, before.width + 20);
    EXPECT_DOUBLE_EQ(label->frame().size.height, before.height + 10);
}

}  // namespace
}  // namespace nqv
