// The help screens against the stand-in's help document: sections, questions and an answer, with
// their fonts, the 60-point row of a one-line question, titles while an answer is open, page
// views at every showing, a long answer that scrolls, and a failed load that shows nothing.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/HelpItemViewController.hpp"
#include "Classes/ViewControllers/HelpSectionViewController.hpp"
#include "Classes/ViewControllers/HelpViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using platform::ui::IndexPath;
using testing::ShellHarness;
using testing::StandInFixture;
namespace ui = platform::ui;

// A menu entry for the help screen whose URL points at the fixture server's /help route; the root
// loads the help document from that URL.
std::shared_ptr<WEVNavigationMenuItem> helpEntry() {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string("Help"));
    entry->setViewType(std::string("help"));
    entry->setDataType(std::string("navigationMenuResponse"));
    entry->setUrl(platform::URL::fromString(StandInFixture::urlFor("/help")));
    return entry;
}

// Counts the tracked analytics states whose name equals the page exactly, so each further showing
// of the same screen adds one.
std::size_t pageViewsOf(const std::string& page) {
    std::size_t count = 0;
    for (const auto& state : platform::analytics::AnalyticsTracker::shared().trackedStates()) count += state.state == page ? 1 : 0;
    return count;
}

class HelpScreensTest : public ::testing::Test {
protected:
    std::shared_ptr<HelpViewController> openHelp() {
        shell.root->itemSelected(helpEntry(), nullptr);
        shell.settle();
        auto help = std::dynamic_pointer_cast<HelpViewController>(shell.root->topViewController());
        EXPECT_NE(help, nullptr) << ShellHarness::topClass(*shell.root);
        return help;
    }
    // Taps row `row` of section 0 as a finger would, settles, and returns the new top cast to
    // Screen. It returns null if the cell is missing or the top is of another class.
    template <typename Screen>
    std::shared_ptr<Screen> tapRow(ui::TableView& table, long row) {
        auto cell = table.cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        EXPECT_NE(cell, nullptr);
        if (!cell) return nullptr;
        ui::TouchInput::tap(*cell);
        shell.settle();
        return std::dynamic_pointer_cast<Screen>(shell.root->topViewController());
    }

    ShellHarness shell;
};

TEST_F(HelpScreensTest, TheHelpListShowsTheSectionsInTheLightFace) {
    auto help = openHelp();
    ASSERT_NE(help, nullptr);
    auto& table = *help->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    std::vector<std::string> names;
    for (long row = 0; row < 2; ++row) {
        // Calls the controller's data source method directly, so the cell is built without the
        // table needing to show it.
        auto cell = help->cellForRowAtIndexPath(table, IndexPath::forRow(row, 0));
        names.push_back(cell->textLabel()->text());
        EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(cell->textLabel()->font().fontName(), "GothamHTF-Light");
        EXPECT_EQ(cell->textLabel()->font().pointSize(), 18);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Signing In", "Watching"}));
    EXPECT_EQ(help->navigationItem().title(), "Help");
}

TEST_F(HelpScreensTest, ASectionItsAnswerAndBackWithTitlesAndPageViews) {
    auto help = openHelp();
    ASSERT_NE(help, nullptr);
    auto section = tapRow<HelpSectionViewController>(*help->tableView(), 0);
    ASSERT_NE(section, nullptr) << ShellHarness::topClass(*shell.root);
    EXPECT_EQ(section->title(), "Signing In");
    // Page paths join "Settings", "FAQ" and the section's display name with "|".
    EXPECT_EQ(pageViewsOf("Settings|FAQ|Signing In"), 1u);
    ASSERT_TRUE(section->cellFont().has_value());
    // On the default phone device the section's cells use 14 points; the next test checks 18 on a
    // pad.
    EXPECT_EQ(section->cellFont()->pointSize(), 14) << "on a phone";
    ASSERT_EQ(section->tableView()->numberOfRowsInSection(0), 3);

    auto answer = tapRow<HelpItemViewController>(*section->tableView(), 0);
    ASSERT_NE(answer, nullptr) << ShellHarness::topClass(*shell.root);
    // The section's title is cleared while its answer is pushed over it, and the answer takes the
    // section's name as its title.
    EXPECT_EQ(section->title(), "") << "while the answer is open";
    EXPECT_EQ(answer->title(), "Signing In");
    const auto& item = section->dataModel()->helpItems()[0];
    // The answer label shows the question, three line breaks and then the answer.
    EXPECT_EQ(answer->label()->text(), *item->question() + "\n\n\n" + *item->answer());
    EXPECT_EQ(pageViewsOf("Settings|FAQ|" + *item->question()), 1u);

    // Popping without animation lets settle finish the transition before the titles are checked.
    shell.root->popViewController(ui::Animated::No);
    shell.settle();
    EXPECT_EQ(section->title(), "Signing In");
    EXPECT_EQ(pageViewsOf("Settings|FAQ|Signing In"), 2u) << "again when the section shows again";
    // Going back counts the section again but does not count the answer a second time.
    EXPECT_EQ(pageViewsOf("Settings|FAQ|" + *item->question()), 1u);
}

TEST_F(HelpScreensTest, RowHeightsFollowTheQuestionWithSixtyPointsForOneLine) {
    for (auto idiom : {platform::UserInterfaceIdiom::Phone, platform::UserInterfaceIdiom::Pad}) {
        // ScopedDevice sets the interface idiom for one pass of the loop only. The section screen
        // is built directly rather than through the root.
        testing::ScopedDevice device(idiom);
        auto section = std::make_shared<HelpSectionViewController>();
        // The second question has 223 characters (40 + 60 + 60 + 60 and three spaces), so it wraps
        // onto several lines, while "Short?" fits on one.
        section->setDataModel(HelpSection::initWithDictionary(
            {{"@display-name", "S"},
             {"faq", nlohmann::json::array({{{"question", "Short?"}},
                                            {{"question", std::string(40, 'x') + " " + std::string(60, 'y') + " " +
                                                              std::string(60, 'z') + " " + std::string(60, 'w')}}})}}));
        // Loading the view sets cellFont, which the row heights below depend on.
        section->view();
        ASSERT_TRUE(section->cellFont().has_value());
        EXPECT_EQ(section->cellFont()->pointSize(), idiom == platform::UserInterfaceIdiom::Pad ? 18 : 14);
        auto& table = *section->tableView();
        // A one-line question gives exactly 60 points; the wrapped one must be taller.
        EXPECT_EQ(section->heightForRowAtIndexPath(table, IndexPath::forRow(0, 0)), 60.0);
        EXPECT_GT(*section->heightForRowAtIndexPath(table, IndexPath::forRow(1, 0)), 60.0);
    }
}

TEST_F(HelpScreensTest, ALongAnswerScrollsInsteadOfRunningOffTheScreen) {
    auto answer = std::make_shared<HelpItemViewController>();
    std::string text;
    // Forty lines of text, more than the scroll view's bounds can show.
    for (int paragraph = 0; paragraph < 40; ++paragraph) text += "A long answer that needs many lines to be read in full.\n";
    answer->setDataModel(HelpItem::initWithDictionary({{"question", "Long?"}, {"answer", text}}));
    answer->setTitle("S");
    shell.root->pushViewController(answer);
    shell.settle();
    auto& scroll = *answer->scrollView();
    auto& label = *answer->label();
    EXPECT_GT(scroll.contentSize().height, scroll.bounds().height());
    // The label's bottom plus one margin makes the content height, so the whole answer can be
    // scrolled into view with a margin below it.
    EXPECT_DOUBLE_EQ(label.frame().maxY() + HelpItemViewController::kMargin, scroll.contentSize().height);
    EXPECT_EQ(label.frame().minX(), HelpItemViewController::kMargin);
    // The label sits one margin in from the left, and its width leaves one margin on each side.
    EXPECT_EQ(label.frame().width(), scroll.bounds().width() - 2 * HelpItemViewController::kMargin);
    EXPECT_GE(label.frame().height(), label.sizeThatFits(ui::Size(label.frame().width(), 0)).height);
}

TEST_F(HelpScreensTest, AFailedLoadShowsNoRows) {
    // Makes GET /help fail on the fixture server before the help entry is chosen.
    StandInFixture::server().failRoute("GET", "/help");
    auto help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->dataModel(), nullptr);
    // With no data model the table reports zero rows instead of failing.
    EXPECT_EQ(help->tableView()->numberOfRowsInSection(0), 0);
}

}  // namespace
}  // namespace nqv
