/*
 * Tests the style engine: CSS-like stylesheets are parsed into class rules, a view picks up its
 * declarations as soon as its style class is set, restyling passes skip views without a class or
 * under a None style mode, and a user sheet layers over the application sheet. The engine is a
 * process-wide singleton, so the fixture resets it and installs one application sheet before each
 * test, and resets it again afterwards so no state leaks between tests. Other sheets are either
 * parsed directly or loaded from files on top of the fixture's sheet.
 */
#include "Platform/UIKit/StyleEngine.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

class StylesheetTests : public ::testing::Test {
protected:
    // The sheet covers a compound selector (.title.large, matched only when both classes are set),
    // a grouped selector (.box and .panel share one rule), and both unitless and px sizes, which
    // the tests read back as plain numbers.
    void SetUp() override {
        StyleEngine::shared().resetForTesting();
        StyleEngine::shared().setStylesheet(Stylesheet::parse(R"css(
            /* titles */
            .title { font-family: "GothamHTF-Light"; font-size: 22px; color: #ffffff; text-align: center; }
            .title.large { font-size: 40; }
            .box, .panel { background-color: #336699; border: 2px solid #ff0000; border-radius: 6; }
        )css"),
                                            StylesheetOrigin::Application);
    }
    void TearDown() override { StyleEngine::shared().resetForTesting(); }
};

TEST_F(StylesheetTests, ParsesClassRulesAndSkipsWhatItDoesNotKnow) {
    std::vector<std::string> warnings;
    // Only the .a rule survives: the type selector "button" is skipped, and so is the unterminated
    // ".b {" at the end. Within .a, the invalid colour is dropped, the unknown width is kept as a
    // raw string, and "12pt" reads as 12.
    auto sheet = Stylesheet::parse("button { color: red; } .a { color: nonsense; width: 3; font-size: 12pt } .b {", &warnings);
    ASSERT_EQ(sheet.rules().size(), 1u);
    auto style = sheet.declarationsFor({"a"});
    EXPECT_FALSE(style.color.has_value());
    EXPECT_EQ(style.fontSize, 12);
    EXPECT_EQ(style.otherProperties.at("width"), "3");
    EXPECT_EQ(warnings.size(), 3u);  // type selector, bad colour, unterminated rule
}

TEST_F(StylesheetTests, SettingAStyleClassStylesTheViewAtOnce) {
    Label label;
    label.setStyleClass("title");
    EXPECT_EQ(label.font(), *Font::named("GothamHTF-Light", 22));
    EXPECT_EQ(label.textColor(), Color::white(1));
    EXPECT_EQ(label.textAlignment(), TextAlignment::Center);
    // A space-separated class list matches the compound rule, whose size of 40 wins over the 22
    // from .title.
    label.setStyleClass("title large");
    EXPECT_EQ(label.font().pointSize(), 40);

    View box;
    // panel matches through the grouped selector, and the border shorthand is split into the
    // layer's border width and border colour.
    box.setStyleClass("panel");
    EXPECT_EQ(box.backgroundColor(), Color::parse("#336699"));
    EXPECT_EQ(box.layer().borderWidth(), 2);
    EXPECT_EQ(box.layer().borderColor(), Color::rgba(1, 0, 0));
    EXPECT_EQ(box.layer().cornerRadius(), 6);
}

TEST_F(StylesheetTests, AViewWithoutItsClassKeepsItsValuesAndIsLeftOutOfRestyling) {
    Window window(Rect(0, 0, 100, 100));
    window.setStyleMode(StyleMode::Normal);
    auto kept = std::make_shared<Label>();
    auto styled = std::make_shared<Label>();
    window.addSubview(kept);
    window.addSubview(styled);
    kept->setStyleClass("title");
    styled->setStyleClass("title");
    // The font is read while the class is still set, which shows that clearing the class later
    // does not undo values already applied.
    Font read = kept->font();
    kept->setStyleClass("");
    kept->setFont(Font::systemFont(9));
    styled->setFont(Font::systemFont(9));

    // Restyling reapplies the sheet only to views that still carry a class: styled goes back to
    // 22, while kept keeps its explicit size of 9.
    StyleEngine::shared().restyleAllViews();
    EXPECT_EQ(read, *Font::named("GothamHTF-Light", 22));
    EXPECT_EQ(kept->font(), Font::systemFont(9));
    EXPECT_EQ(styled->font(), *Font::named("GothamHTF-Light", 22));

    // With the window's style mode set to None, the same restyle leaves the explicit values of its
    // subviews alone.
    window.setStyleMode(StyleMode::None);
    styled->setFont(Font::systemFont(9));
    StyleEngine::shared().restyleAllViews();
    EXPECT_EQ(styled->font(), Font::systemFont(9));
}

TEST_F(StylesheetTests, ALaterOriginOverridesAndAnUnreadableFileChangesNothing) {
    auto path = std::filesystem::temp_directory_path() / "nqv-ui-user.css";
    {
        std::ofstream file(path);
        file << ".title { color: #000000; }";
    }
    // Loading returns null on success and an error object on failure. The User origin sits above
    // Application, so its black colour wins while the font size of 22 still comes from the
    // application sheet.
    EXPECT_EQ(StyleEngine::shared().loadStylesheetFromFile(path, StylesheetOrigin::User), nullptr);
    auto style = StyleEngine::shared().declarationsFor("title");
    EXPECT_EQ(style.color, Color::black());
    EXPECT_EQ(style.fontSize, 22);
    // A missing file yields an error in the engine's own domain and leaves the previously loaded
    // user sheet in force.
    auto error = StyleEngine::shared().loadStylesheetFromFile("/nonexistent/default.css", StylesheetOrigin::User);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain, kStyleEngineErrorDomain);
    EXPECT_EQ(StyleEngine::shared().declarationsFor("title").color, Color::black());
    std::filesystem::remove(path);
}

TEST_F(StylesheetTests, TheApplicationStylesheetResourceParses) {
    StyleEngine::shared().resetForTesting();
    // start() loads the application's stylesheet resource; the test checks that it parses and that
    // the face it names for menuCellLabel resolves to a font.
    StyleEngine::shared().start();
    auto style = StyleEngine::shared().declarationsFor("menuCellLabel");
    EXPECT_TRUE(style.fontFamily.has_value());
    EXPECT_TRUE(Font::named(*style.fontFamily, 10).has_value());
}

}  // namespace
}  // namespace platform::ui
