// The playback settings screen through the router: one section of two switches under "VIDEO
// PLAYBACK", both keys stored as soon as the screen opens, a flipped switch stored at once and
// read by the playback network check on the next play request.

#include <gtest/gtest.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/ViewControllers/VideoPlaybackSettingsController.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/UIKit/Form/FormSwitchCell.hpp"
#include "Platform/UIKit/Switch.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
namespace ui = platform::ui;

// Builds the menu entry that the router resolves to the playback settings screen, as a tap in the
// menu would.
std::shared_ptr<WEVNavigationMenuItem> videoPlaybackEntry() {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string("Video Playback"));
    entry->setViewType(std::string("videoPlaybackSettings"));
    entry->setDataType(std::string("navigationMenuResponse"));
    return entry;
}

class VideoPlaybackSettingsTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because the helper returns a value; on failure it prints the
    // top screen's class, and it lays out the rows so cellForKey finds cells.
    std::shared_ptr<VideoPlaybackSettingsController> open() {
        shell.root->itemSelected(videoPlaybackEntry(), nullptr);
        shell.settle();
        auto screen = std::dynamic_pointer_cast<VideoPlaybackSettingsController>(shell.root->topViewController());
        EXPECT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
        if (screen) screen->tableView()->layoutVisibleRows();
        return screen;
    }
    // The raw stored value, or nullopt when the key was never written.
    static std::optional<nlohmann::json> stored(const char* key) {
        return platform::UserDefaults::standard().objectForKey(key);
    }

    ShellHarness shell;
};

TEST_F(VideoPlaybackSettingsTest, OneSectionOfTwoSwitchesTitledSettingsWithoutButtons) {
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "Settings");
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty());
    const auto& sections = screen->formController()->sections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].header, std::optional<std::string>("VIDEO PLAYBACK"));
    ASSERT_EQ(sections[0].fields.size(), 2u);
    EXPECT_EQ(sections[0].fields[0].displayTitle(), "Wifi Only");
    EXPECT_EQ(sections[0].fields[1].displayTitle(), "Cellular Playback Warning");
    // These are the form's keys, not the defaults keys; both switches start off.
    for (const char* key : {"wifiOnly", "cellularPlaybackWarning"}) {
        auto cell = std::dynamic_pointer_cast<ui::FormSwitchCell>(screen->formController()->cellForKey(key));
        ASSERT_TRUE(cell) << key;
        EXPECT_FALSE(cell->switchControl().isOn());
    }
}

TEST_F(VideoPlaybackSettingsTest, OpeningStoresAbsentKeysAsFalseAndKeepsStoredOnes) {
    // The wifi key is absent before the screen opens, and the warning key is set to true on
    // purpose.
    EXPECT_FALSE(stored(kSettingsKeyVideoPlaybackWifiOnly));
    platform::UserDefaults::standard().setBool(kSettingsKeyVideoCellularPlaybackWarning, true);
    ASSERT_TRUE(open());
    // Opening writes false for the absent key and leaves the one already stored unchanged.
    EXPECT_EQ(stored(kSettingsKeyVideoPlaybackWifiOnly), nlohmann::json(false));
    EXPECT_EQ(stored(kSettingsKeyVideoCellularPlaybackWarning), nlohmann::json(true));
}

TEST_F(VideoPlaybackSettingsTest, AFlippedSwitchIsStoredAtOnceAndReadAgainOnEachAppearance) {
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = std::dynamic_pointer_cast<ui::FormSwitchCell>(screen->formController()->cellForKey("wifiOnly"));
    ASSERT_TRUE(cell);
    // A single tap updates the view model and the stored value, and AppConfiguration reads it at
    // once; the other setting stays off.
    ui::TouchInput::tap(cell->switchControl());
    EXPECT_TRUE(screen->viewModel()->wifiOnly.value());
    EXPECT_TRUE(AppConfiguration::videoPlaybackWifiOnly());
    EXPECT_FALSE(AppConfiguration::videoCellularPlaybackWarning());

    // Changed elsewhere while the screen is covered: the next appearance shows the stored value.
    platform::UserDefaults::standard().setBool(kSettingsKeyVideoPlaybackWifiOnly, false);
    // The appearance reads the stored values again, so the view model follows the outside change.
    screen->viewWillAppear(false);
    EXPECT_FALSE(screen->viewModel()->wifiOnly.value());
}

}  // namespace
}  // namespace nqv
