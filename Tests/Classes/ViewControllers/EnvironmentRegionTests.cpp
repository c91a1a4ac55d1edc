// The developer settings through the router: pickers of the fixed environments, regions and cast
// environments that start at the values in force, typed text that can only name one of them, a
// save that stores the three values and says they take effect at the next start, and a stale value
// that is never stored.

#include <gtest/gtest.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/ViewControllers/Settings/EnvironmentRegionViewController.hpp"
#include "Classes/Views/CustomButtonCell.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/UIKit/Form/FormOptionPickerCell.hpp"
#include "Platform/UIKit/Form/FormPickerView.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
namespace ui = platform::ui;

class EnvironmentRegionTest : public ::testing::Test {
protected:
    // Builds a menu entry with view type "environment", hands it to the root as a menu choice,
    // settles, and returns the pushed screen. It returns null, after a failed expectation naming
    // the top class, when another screen ended on top.
    std::shared_ptr<EnvironmentRegionViewController> open() {
        auto entry = std::make_shared<WEVNavigationMenuItem>();
        entry->setTitle(std::string("Environment"));
        entry->setViewType(std::string("environment"));
        shell.root->itemSelected(entry, nullptr);
        // Settling lets any deferred work from the selection run, so the push has finished before
        // the top view controller is read.
        shell.settle();
        auto screen = std::dynamic_pointer_cast<EnvironmentRegionViewController>(shell.root->topViewController());
        EXPECT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
        // Lays out the visible rows so that later lookups of cells by form key or index path find
        // cells on screen.
        if (screen) screen->tableView()->layoutVisibleRows();
        return screen;
    }
    // Reads straight from the standard user defaults, so an absent key comes back as an empty
    // optional rather than an empty string.
    static std::optional<std::string> stored(const char* key) { return platform::UserDefaults::standard().stringForKey(key); }

    // Each test gets a fresh harness as a member, so the root and its navigation stack start over
    // for every test.
    ShellHarness shell;
};

TEST_F(EnvironmentRegionTest, PickersOfTheFixedOptionsStartAtTheValuesInForce) {
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), "Settings");
    // The screen shows no buttons on the right of its navigation bar.
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty());
    const auto& sections = screen->formController()->sections();
    ASSERT_EQ(sections.size(), 2u);
    std::vector<std::string> titles;
    for (const auto& field : sections[0].fields) titles.push_back(field.displayTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"Environment", "Region", "Server", "Chromecast Environment"}));
    // The second section holds the save button. Its header is an empty string rather than absent,
    // so it compares equal to an optional holding "" and not to nullopt.
    EXPECT_EQ(sections[1].header, std::optional<std::string>(""));

    struct Case {
        const char* key;
        std::vector<std::string> options;
        std::string current;
    };
    // Region expects "US" as a literal while the other two rows read their values in force from
    // AppConfiguration; the save test below also expects regionCode() to be "US".
    const Case cases[] = {
        {"environment", {"Prod", "QA", "Staging", "Dev"}, AppConfiguration::environment()},
        {"region", {"US", "LAT", "BR"}, "US"},
        {"chromecast", {"Prod", "QA", "Dev"}, AppConfiguration::chromecastEnvironment()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each picker is found by its form key. Its detail text must show the value in force in
        // the light face, and its options must come in exactly the listed order.
        auto cell = std::dynamic_pointer_cast<ui::FormOptionPickerCell>(screen->formController()->cellForKey(c.key));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->detailTextLabel()->text(), c.current);
        EXPECT_EQ(cell->detailTextLabel()->font().fontName(), "GothamHTF-Light");
        cell->showPicker();
        ASSERT_NE(cell->pickerView(), nullptr);
        EXPECT_EQ(cell->pickerView()->titles(), c.options);
        // Hiding the picker again means the next case starts with no picker open.
        cell->hidePicker();
    }
}

TEST_F(EnvironmentRegionTest, TypedTextCanOnlyNameOneOfTheFixedOptions) {
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    auto& form = *screen->viewModel();
    struct Case {
        const char* key;
        const char* typed;
        bool taken;
        const char* value;
    };
    // setValueForKey reports whether it accepted the text. Matching ignores case, and the stored
    // value takes the option's own spelling: "qa" becomes "QA" and "DEV" becomes "Dev". Rejected
    // text leaves the previous value, so "Prod2" and the path-like string both leave "QA".
    const Case cases[] = {
        {"environment", "qa", true, "QA"},
        {"environment", "../../etc/passwd", false, "QA"},
        {"environment", "Prod2", false, "QA"},
        {"region", "br", true, "BR"},
        {"region", "", false, "BR"},
        {"region", "US/../x", false, "BR"},
        {"chromecast", "Staging", false, ""},  // not a cast environment
        {"chromecast", "DEV", true, "Dev"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.typed);
        EXPECT_EQ(form.setValueForKey(c.key, c.typed), c.taken);
        // An empty expected value skips the value check. For "Staging" on the cast row, only the
        // rejection is checked, because that row holds no earlier value set in this test.
        if (*c.value) {
            EXPECT_EQ(form.valueForKey(c.key), c.value);
        }
    }
    // The Server row keeps nothing.
    EXPECT_FALSE(form.setValueForKey("server", "qa.example.com"));
    // For the server row, valueForKey returns a null value rather than any string.
    EXPECT_TRUE(form.valueForKey("server").is_null());
}

TEST_F(EnvironmentRegionTest, SavingStoresTheChoicesForTheNextStart) {
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    // Captured before saving so that it can be compared afterwards: saving must not change the
    // environment in force.
    const auto environmentInForce = AppConfiguration::environment();
    auto& form = *screen->viewModel();
    ASSERT_TRUE(form.setValueForKey("environment", "QA"));
    ASSERT_TRUE(form.setValueForKey("region", "LAT"));
    // Row 0 of section 1 is the save button in the section with the empty header.
    auto row = screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1));
    ASSERT_NE(std::dynamic_pointer_cast<CustomButtonCell>(row), nullptr);
    // Tapping the cell goes through the button's own action rather than calling saveSettings
    // directly.
    ui::TouchInput::tap(*row);
    shell.settle();
    EXPECT_EQ(stored(kSettingsKeyEnvironment), std::optional<std::string>("QA"));
    EXPECT_EQ(stored(kSettingsKeyRegion), std::optional<std::string>("LAT"));
    // The cast environment was never touched, so the save stores its value in force.
    EXPECT_EQ(stored(kSettingsKeyChromecastEnvironment), std::optional<std::string>(AppConfiguration::chromecastEnvironment()));
    auto alert = ui::AlertCenter::shared().visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "SUCCESS");
    EXPECT_EQ(alert->message(),
              "Your changes have been saved.  Server and region settings will not take effect until app relaunch.");
    // The stored choices only apply at the next start, so the environment and region in force stay
    // as they were.
    EXPECT_EQ(AppConfiguration::environment(), environmentInForce);
    EXPECT_EQ(AppConfiguration::regionCode(), "US");
}

TEST_F(EnvironmentRegionTest, AStaleValueOutsideTheListsIsNeverStored) {
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    // The region key is removed first, so any value found afterwards could only come from this
    // save.
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyRegion);
    // Setting the view model's property directly skips the option check that setValueForKey
    // applies, which leaves a value outside the list.
    screen->viewModel()->region.set("../Domains");
    screen->saveSettings();
    EXPECT_FALSE(stored(kSettingsKeyRegion));
    auto alert = ui::AlertCenter::shared().visibleAlert();
    ASSERT_NE(alert, nullptr);
    // The rejected save reports ERROR instead of the SUCCESS alert, and stores no region.
    EXPECT_EQ(alert->title(), "ERROR");
}

}  // namespace
}  // namespace nqv
