/*
 * Tests text handling: the font registry and its faces, fallback to the system face for glyphs a
 * face lacks, font metrics, attributed strings whose runs are merged or replaced, layout with
 * wrapping, truncation, paragraph spacing, kern and alignment, and the views that show text,
 * including delegate checks on typing and first-responder rules. Most expected values come from
 * the font's own widthOfText and lineHeight rather than fixed numbers, so the tests hold for any
 * system face. The font registry is a shared singleton, and the test that registers a face removes
 * it again afterwards.
 */
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/FontRegistry.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/TextField.hpp"
#include "Platform/UIKit/TextLayout.hpp"
#include "Platform/UIKit/TextView.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

TEST(FontTests, RegisteredFacesResolveAndUnknownOnesDoNot) {
    EXPECT_TRUE(Font::named("GothamHTF-Light", 12).has_value());
    EXPECT_TRUE(Font::named("Menlo-Bold", 12).has_value());
    EXPECT_FALSE(Font::named("NoSuchFace", 12).has_value());
    // A point size of zero yields no font, even for a registered name.
    EXPECT_FALSE(Font::named("GothamHTF-Light", 0).has_value());
    auto font = *Font::named("GothamHTF-Medium", 18);
    EXPECT_EQ(font.fontName(), "GothamHTF-Medium");
    EXPECT_EQ(font.pointSize(), 18);
    EXPECT_EQ(font.withSize(9).pointSize(), 9);
}

// The light and extra-light names resolve to the very same face object as the extra-light face,
// which is what pointer equality shows. Book and the system name resolve to other faces.
TEST(FontTests, LightAndExtraLightUseTheExtraLightFace) {
    auto& registry = FontRegistry::shared();
    auto extraLight = registry.face("DejaVuSans-ExtraLight");
    ASSERT_NE(extraLight, nullptr);
    EXPECT_EQ(registry.face("GothamHTF-Light"), extraLight);
    EXPECT_EQ(registry.face("GothamHTF-XLight"), extraLight);
    EXPECT_NE(registry.face("GothamHTF-Book"), extraLight);
    EXPECT_NE(registry.face(kSystemFontName), extraLight);
}

TEST(FontTests, CharactersAFaceLacksAreDrawnWithTheSystemFace) {
    // The extra-light face has no bullet; the regular one has.
    auto light = Font::named("DejaVuSans-ExtraLight", 14);
    ASSERT_TRUE(light);
    constexpr char32_t kBullet = 0x2022;
    // Glyph index 0 means the face has no glyph for the character; this is the precondition for
    // the fallback checked next.
    ASSERT_EQ(light->face()->glyphIndex(kBullet), 0u);
    // forCharacter keeps the font when its face has the glyph and otherwise returns the system
    // font at the same size. The emoji case with the bold face returns that same bold font.
    EXPECT_EQ(light->forCharacter('a'), *light);
    EXPECT_EQ(light->forCharacter(kBullet), Font::systemFont(14));
    EXPECT_EQ(Font::named("DejaVuSans-Bold", 14)->forCharacter(0x1F600), *Font::named("DejaVuSans-Bold", 14));

    TextLayoutOptions options;
    options.font = *light;
    auto layout = TextLayout::make(AttributedString("TV-MA \u2022 90 min"), options);
    ASSERT_EQ(layout.lines().size(), 1u);
    // Layout applies the same per-character fallback, so no glyph in the line has index 0, the
    // bullet included.
    for (const auto& glyph : layout.lines()[0].glyphs) {
        EXPECT_NE(glyph.glyph, 0u) << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(glyph.character);
    }
    // widthOfText also measures with fallback, so it matches the width of the laid-out line.
    EXPECT_NEAR(light->widthOfText("TV-MA \u2022 90 min"), layout.size().width, 1e-6);
}

TEST(FontTests, MetricsScaleWithTheSize) {
    Font small = Font::systemFont(10);
    Font large = Font::systemFont(20);
    EXPECT_GT(small.ascender(), 0);
    EXPECT_LT(small.descender(), 0);
    EXPECT_GT(small.capHeight(), 0);
    EXPECT_LT(small.capHeight(), small.ascender());
    // Metrics scale linearly with point size: going from 10 to 20 doubles the ascender, the line
    // height and text widths.
    EXPECT_NEAR(large.ascender(), 2 * small.ascender(), 1e-9);
    EXPECT_NEAR(large.lineHeight(), 2 * small.lineHeight(), 1e-9);
    EXPECT_NEAR(large.widthOfText("Hello"), 2 * small.widthOfText("Hello"), 1e-9);
    EXPECT_GT(small.widthOfText("WWW"), small.widthOfText("iii"));
}

TEST(FontTests, RegistryRefusesFilesThatAreNotFonts) {
    auto& registry = FontRegistry::shared();
    EXPECT_FALSE(registry.registerFace("Broken", "/nonexistent/font.ttf"));
    EXPECT_FALSE(registry.hasFace("Broken"));
    // registerFaces takes a JSON object mapping names to files plus a base directory, and returns
    // the names that failed. The non-string entry fails while the good one registers.
    auto failed = registry.registerFaces(nlohmann::json{{"Good", "DejaVuSans.ttf"}, {"Bad", 5}}, kSystemFontDirectory);
    EXPECT_EQ(failed, std::vector<std::string>{"Bad"});
    EXPECT_TRUE(registry.hasFace("Good"));
    // Unregistering leaves the shared registry as it was for the other tests.
    registry.unregisterFace("Good");
    EXPECT_FALSE(registry.hasFace("Good"));
}

TEST(AttributedStringTests, AddMergesWhileSetReplaces) {
    Font font = Font::systemFont(12);
    AttributedString text("Hello world", TextAttributes{font, Color::black(), std::nullopt, std::nullopt});
    TextAttributes red;
    red.foregroundColor = Color::rgba(1, 0, 0);
    // addAttributes sets only the fields present in red, so the font given in the constructor
    // stays on characters 0–4.
    text.addAttributes(red, {0, 5});
    auto merged = text.attributesAt(0);
    EXPECT_EQ(merged.font, font);
    EXPECT_EQ(merged.foregroundColor, Color::rgba(1, 0, 0));

    TextAttributes kerned;
    kerned.kern = 2;
    // setAttributes replaces the whole set on characters 6–10, so those characters no longer have
    // a font.
    text.setAttributes(kerned, {6, 5});
    auto replaced = text.attributesAt(6);
    EXPECT_FALSE(replaced.font.has_value());
    EXPECT_EQ(replaced.kern, 2);

    TextRange effective;
    // The effective range is the run containing index 1, which is the 0–4 run made by the red
    // addition.
    text.attributesAt(1, &effective);
    EXPECT_EQ(effective, (TextRange{0, 5}));
    // There are three runs: red plus the font on 0–4, the untouched attributes on the space at 5,
    // and kern alone on 6–10.
    EXPECT_EQ(text.runs().size(), 3u);
    text.addAttributes(red, {100, 5});  // outside the text: nothing happens
    EXPECT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.string(), "Hello world");
}

TEST(TextLayoutTests, WrapsAtWordsAndBreaksLongWords) {
    TextLayoutOptions options;
    options.font = Font::systemFont(10);
    double wordWidth = options.font.widthOfText("alpha");
    // A width of one and a half words fits "alpha " but not "alpha beta", so each word gets its
    // own line. The first range includes the trailing space (6 characters), but the line's width
    // counts only "alpha".
    options.width = wordWidth * 1.5;
    auto layout = TextLayout::make(AttributedString("alpha beta gamma"), options);
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_EQ(layout.lines()[0].range, (TextRange{0, 6}));
    EXPECT_NEAR(layout.lines()[0].width, wordWidth, 1e-9);

    options.width = options.font.widthOfText("abc");
    auto broken = TextLayout::make(AttributedString("abcdefgh"), options);
    // A word wider than the line is broken between characters, so eight characters at a width of
    // three become three lines.
    EXPECT_EQ(broken.lines().size(), 3u);
}

TEST(TextLayoutTests, LineLimitTruncatesByTheMode) {
    TextLayoutOptions options;
    options.font = Font::systemFont(10);
    options.width = options.font.widthOfText("one two");
    options.numberOfLines = 1;
    struct Case {
        LineBreakMode mode;
        std::u32string_view expectedStart;
        bool endsWithEllipsis;
    };
    // Each mode runs with one line at the width of "one two". TruncateTail ends in an ellipsis,
    // while WordWrap and Clip show "one two" without one. Every mode reports truncation and stays
    // within the width.
    for (const Case& c : {Case{LineBreakMode::TruncateTail, U"one", true}, Case{LineBreakMode::WordWrap, U"one two", false},
                          Case{LineBreakMode::Clip, U"one two", false}}) {
        options.lineBreakMode = c.mode;
        auto layout = TextLayout::make(AttributedString("one two three four"), options);
        ASSERT_EQ(layout.lines().size(), 1u);
        std::u32string shown;
        for (const auto& glyph : layout.lines()[0].glyphs) shown.push_back(glyph.character);
        EXPECT_EQ(shown.substr(0, c.expectedStart.size()), c.expectedStart);
        EXPECT_EQ(shown.back() == U'\u2026', c.endsWithEllipsis);
        EXPECT_TRUE(layout.isTruncated());
        EXPECT_LE(layout.lines()[0].width, options.width + 1e-9);
    }
}

TEST(TextLayoutTests, ParagraphStyleSetsLineHeightsAndSpacing) {
    Font font = Font::systemFont(10);
    TextLayoutOptions options;
    options.font = font;
    ParagraphStyle style;
    style.lineSpacing = 4;
    style.minimumLineHeight = 30;
    TextAttributes attributes;
    attributes.paragraphStyle = style;
    auto layout = TextLayout::make(AttributedString("a\nb", attributes), options);
    ASSERT_EQ(layout.lines().size(), 2u);
    // The first line is raised to the 30-point minimum. The second line starts at 30 plus 4 of
    // spacing, which is 34, and the total of 30 + 4 + 30 = 64 shows that spacing goes only between
    // lines.
    EXPECT_DOUBLE_EQ(layout.lines()[0].height, 30);
    EXPECT_DOUBLE_EQ(layout.lines()[1].top, 34);
    EXPECT_DOUBLE_EQ(layout.size().height, 64);

    style.minimumLineHeight = 0;
    style.maximumLineHeight = 5;
    attributes.paragraphStyle = style;
    auto capped = TextLayout::make(AttributedString("a", attributes), options);
    // A maximum line height of 5 caps a one-line layout at 5.
    EXPECT_DOUBLE_EQ(capped.size().height, 5);
}

TEST(TextLayoutTests, KernWidensAndAlignmentPlacesLines) {
    Font font = Font::systemFont(10);
    TextLayoutOptions options;
    options.font = font;
    TextAttributes kerned;
    kerned.kern = 3;
    auto plain = TextLayout::make(AttributedString("abc"), options);
    auto spread = TextLayout::make(AttributedString("abc", kerned), options);
    // A kern of 3 is added after each of the three characters, the last one included: 3 × 3 = 9.
    EXPECT_NEAR(spread.size().width - plain.size().width, 9, 1e-9);

    options.width = 100;
    options.alignment = TextAlignment::Center;
    auto centred = TextLayout::make(AttributedString("abc"), options);
    // Centre alignment puts the line at half the spare width, (100 − w) / 2, while right alignment
    // uses the whole spare width.
    EXPECT_NEAR(centred.lines()[0].x, (100 - plain.size().width) / 2, 1e-9);
    options.alignment = TextAlignment::Right;
    EXPECT_NEAR(TextLayout::make(AttributedString("abc"), options).lines()[0].x, 100 - plain.size().width, 1e-9);
}

TEST(LabelTests, MeasuresItsTextAndShrinksToFit) {
    Label label;
    // A label with no text measures zero by zero.
    EXPECT_EQ(label.intrinsicContentSize(), (Size{0, 0}));
    label.setText("Hello");
    label.setFont(Font::systemFont(20));
    Size size = label.intrinsicContentSize();
    // Intrinsic sizes are rounded up to the pixel grid.
    EXPECT_EQ(size.width, ceilToPixel(Font::systemFont(20).widthOfText("Hello")));
    EXPECT_EQ(size.height, ceilToPixel(Font::systemFont(20).lineHeight()));

    label.setFrame(Rect(0, 0, size.width / 4, size.height));
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    // At a quarter of the width, the needed scale of 0.25 is below the 0.5 minimum, so the scale
    // stays at 0.5. At 0.8 of the width the scale is about 0.8, and the text then fits without
    // truncation.
    EXPECT_DOUBLE_EQ(label.fontScaleForWidth(size.width / 4), 0.5);
    EXPECT_NEAR(label.fontScaleForWidth(size.width * 0.8), 0.8, 0.01);
    EXPECT_FALSE(label.layoutForWidth(size.width * 0.8).isTruncated());
    // Passing nullopt restores the label's default font rather than keeping the last one set.
    label.setFont(std::nullopt);
    EXPECT_EQ(label.font(), Font::defaultLabelFont());
}

TEST(LabelTests, AttributedTextTakesTheLabelFontWhenTheFontIsSet) {
    Label label;
    TextAttributes red;
    red.foregroundColor = Color::rgba(1, 0, 0);
    label.setAttributedText(AttributedString("Title", red));
    // On a label, setting the font overrides the font of every run but keeps other attributes such
    // as colour. Setting plain text afterwards drops the attributed text.
    label.setFont(Font::systemFont(30));
    ASSERT_TRUE(label.attributedText().has_value());
    EXPECT_EQ(label.attributedText()->attributesAt(0).font, Font::systemFont(30));
    EXPECT_EQ(label.attributedText()->attributesAt(0).foregroundColor, Color::rgba(1, 0, 0));
    label.setText("plain");
    EXPECT_FALSE(label.attributedText().has_value());
    EXPECT_EQ(label.text(), "plain");
}

TEST(TextContentTests, AStyleSetsTheTextOfEveryTextViewAlike) {
    StyleDeclarations style;
    style.fontFamily = "GothamHTF-Light";
    style.fontSize = 22;
    style.color = Color::rgba(0, 0, 1);
    style.textAlignment = TextAlignment::Center;
    Label label;
    TextView view;
    TextField field;
    // One set of declarations is applied to three kinds of text view. The loop checks all three
    // the same way, and SCOPED_TRACE names the one that failed.
    label.applyStyle(style);
    view.applyStyle(style);
    field.applyStyle(style);
    for (const auto& [name, font, color, alignment] :
         {std::tuple{"label", label.font(), label.textColor(), label.textAlignment()},
          std::tuple{"text view", view.font(), view.textColor(), view.textAlignment()},
          std::tuple{"text field", field.font(), field.textColor(), field.textAlignment()}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(font, *Font::named("GothamHTF-Light", 22));
        EXPECT_EQ(color, Color::rgba(0, 0, 1));
        EXPECT_EQ(alignment, TextAlignment::Center);
    }
    // The colour declaration colours the text, not the view.
    EXPECT_NE(label.backgroundColor(), std::optional<Color>(Color::rgba(0, 0, 1)));

    // A text view keeps the runs of attributed text; a label restyles them.
    TextAttributes small;
    small.font = Font::systemFont(9);
    view.setAttributedText(AttributedString("Runs", small));
    view.setFont(Font::systemFont(30));
    EXPECT_EQ(view.attributedText()->attributesAt(0).font, Font::systemFont(9));
    label.setAttributedText(AttributedString("Runs", small));
    label.setFont(Font::systemFont(30));
    EXPECT_EQ(label.attributedText()->attributesAt(0).font, Font::systemFont(30));

    // A font cleared goes back to each view's own default.
    label.setFont(std::nullopt);
    view.setFont(std::nullopt);
    field.setFont(std::nullopt);
    EXPECT_EQ(label.font(), Font::defaultLabelFont());
    // The defaults differ by view: the default label font for a label, 12 for a text view and 17
    // for a text field.
    EXPECT_EQ(view.font(), Font::systemFont(12));
    EXPECT_EQ(field.font(), Font::systemFont(17));
}

TEST(TextViewTests, ReportsTheRectangleOfACharacterRange) {
    TextView view(Rect(0, 0, 200, 100));
    view.setFont(Font::systemFont(10));
    view.setText("abc def");
    // The range {4, 3} covers "def", so its left edge is the line fragment padding plus the width
    // of "abc ", and its top is at 8.
    Rect rect = view.rectForCharacterRange({4, 3});
    Font font = Font::systemFont(10);
    EXPECT_NEAR(rect.minX(), 8 * 0 + TextView::kLineFragmentPadding + font.widthOfText("abc "), 1e-9);
    EXPECT_NEAR(rect.minY(), 8, 1e-9);
    EXPECT_NEAR(rect.width(), font.widthOfText("def"), 1e-9);
    // A range starting past the end of the 7-character text gives a null rect.
    EXPECT_TRUE(view.rectForCharacterRange({50, 2}).isNull());
    view.setScrollEnabled(false);
    // With scrolling off, the fitted height is one line height plus 16, rounded up to the pixel.
    EXPECT_EQ(view.sizeThatFits({200, 0}).height, ceilToPixel(font.lineHeight() + 16));
}

class RefusingDigits : public TextFieldDelegate {
public:
    // Records every proposed replacement and refuses any that contains a digit; a deletion is
    // proposed as an empty string.
    bool shouldChangeCharacters(TextField&, TextRange, const std::string& replacement) override {
        asked.push_back(replacement);
        return replacement.find_first_of("0123456789") == std::string::npos;
    }
    void textFieldDidBeginEditing(TextField&) override { began = true; }
    std::vector<std::string> asked;
    bool began = false;
};

TEST(TextFieldTests, TypingAsksTheDelegateFirst) {
    TextField field;
    auto delegate = std::make_shared<RefusingDigits>();
    field.setDelegate(delegate);
    std::vector<std::string> seen;
    auto subscription = field.textSignal().subscribe([&](const std::string& text) { seen.push_back(text); });
    EXPECT_TRUE(field.insertText("ab"));
    EXPECT_FALSE(field.insertText("1"));
    EXPECT_TRUE(field.deleteBackward());
    EXPECT_EQ(field.text(), "a");
    // The signal first delivers the current empty text, then each accepted change. The refused "1"
    // shows up in asked but not in seen.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "ab", "a"}));
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{"ab", "1", ""}));
    field.setKeyboardType(KeyboardType::EmailAddress);
    EXPECT_EQ(field.keyboardType(), KeyboardType::EmailAddress);
}

TEST(TextFieldTests, BecomesFirstResponderOnlyInAWindow) {
    auto delegate = std::make_shared<RefusingDigits>();
    auto field = std::make_shared<TextField>();
    field->setDelegate(delegate);
    // Outside a window the field cannot become first responder; began only turns true once
    // becoming first responder succeeds.
    EXPECT_FALSE(field->becomeFirstResponder());
    Window window(Rect(0, 0, 100, 100));
    window.addSubview(field);
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(delegate->began);
    EXPECT_EQ(window.firstResponder(), field.get());
    // Removing the field from its superview also clears the window's first responder.
    field->removeFromSuperview();
    EXPECT_EQ(window.firstResponder(), nullptr);
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

TEST(TextMeasurementTests, SizeWithAFontAndBoundingRectAtAWidth) {
    Font font = Font::systemFont(10);
    Size one = sizeOfText("hello world", font);
    EXPECT_NEAR(one.width, font.widthOfText("hello world"), 1e-9);
    EXPECT_NEAR(one.height, font.lineHeight(), 1e-9);
    // The width fits the wider of "hello " and "world" plus half a point, so the text wraps onto
    // two lines. The bounding width is the wider word's width, without the trailing space.
    double width = std::max(font.widthOfText("hello "), font.widthOfText("world")) + 0.5;
    Rect wrapped = boundingRectOfText(AttributedString("hello world"), {width, 0}, font);
    EXPECT_NEAR(wrapped.size.height, 2 * font.lineHeight(), 1e-9);
    EXPECT_NEAR(wrapped.size.width, std::max(font.widthOfText("hello"), font.widthOfText("world")), 1e-9);
    // Empty text gives a zero rect even when there is 100 by 100 of room.
    EXPECT_EQ(boundingRectOfText(AttributedString(""), {100, 100}), Rect(0, 0, 0, 0));
}

}  // namespace
}  // namespace platform::ui
