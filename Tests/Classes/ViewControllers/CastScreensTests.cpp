// The cast screens in the shell against the stand-in and its cast receiver on loopback: the device
// list under the cast button, casting a programme from the root, the remote-control screen in the
// details page's hero, and its seek lock, times and volume bar.

#include <gtest/gtest.h>

#include "App/ChromecastItemResolution.hpp"
#include "Classes/ViewControllers/Chromecast/ChromecastDevicesViewController.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastConnectedDeviceViewCell.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastDeviceViewCell.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastVideoViewController.hpp"
#include "Classes/ViewControllers/Phone/PhoneAssetDetailsViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletAssetDetailsViewController.hpp"
#include "Platform/Cast/DeviceScanner.hpp"
#include "Platform/UIKit/Popover.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tools/StandIn/CastReceiverStandIn.hpp"
#include "Tools/StandIn/PlaybackServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
namespace ui = platform::ui;

// The shell with the stand-in's cast receiver as the one configured device, its programmes as long
// as the stand-in's streams.
struct CastScreensFixture {
    explicit CastScreensFixture(platform::UserInterfaceIdiom idiom = platform::UserInterfaceIdiom::Phone)
        : receiver(receiverOptions()), shell((startReceiver(receiver), idiom)) {
        shell.chromecast->setItemResolver(makeChromecastItemResolver(shell.context));
        testing::runUntil([&] { return shell.chromecast->devicesAvailable().value(); }, 10);
        shell.settle();
    }
    ~CastScreensFixture() {
        shell.chromecast->disconnect();
        platform::cast::setConfiguredDevices({});
        receiver.stop();
    }
    static standin::CastReceiverStandIn::Options receiverOptions() {
        standin::CastReceiverStandIn::Options options;
        options.applicationIDs = {kNQVChromecastID, kNQVChromecastIDQA, kNQVChromecastIDDev};
        auto playback = std::make_shared<standin::PlaybackServices>(standin::StandInServer::defaultDataDirectory());
        options.programmeRuntime = [playback](const std::string& programme) { return playback->runtimeOf(programme); };
        return options;
    }
    static int startReceiver(standin::CastReceiverStandIn& receiver) {
        EXPECT_TRUE(receiver.start());
        platform::cast::setConfiguredDevices({receiver.device()});
        return 0;
    }

    std::shared_ptr<ChromecastDevicesViewController> openDeviceList() {
        shell.root->chromecastPressed();
        shell.settle();
        auto popover = shell.root->activePopover();
        return popover ? std::dynamic_pointer_cast<ChromecastDevicesViewController>(popover->contentViewController()) : nullptr;
    }
    void connect() {
        auto connected = testing::settle(shell.chromecast->connectToDevice(receiver.device()));
        ASSERT_FALSE(connected.error);
        ASSERT_TRUE(testing::runUntil([&] { return shell.chromecast->state().value().ready; }, 10));
    }
    // Opens the movie's details page and plays it, which casts it while connected.
    template <typename Page>
    std::shared_ptr<Page> castMovieFromItsPage(const std::string& key) {
        auto item = std::make_shared<ItemIdentifier>();
        item->setDataType("movie");
        item->setIdentifier(key);
        shell.root->itemSelected(item, nullptr);
        shell.settle();
        auto page = std::dynamic_pointer_cast<Page>(shell.root->topNavigationController().topViewController());
        if (!page) return nullptr;
        shell.root->playVideo(page->item(), false, nullptr);
        shell.settle();
        testing::runUntil([&] { return shell.chromecast->state().value().casting && page->chromecastVC() != nullptr; }, 10);
        return page;
    }

    standin::CastReceiverStandIn receiver;
    ShellHarness shell;
};

std::string castCellText(ui::TableView& table, long section, long row) {
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
    if (auto device = std::dynamic_pointer_cast<WEVChromecastDeviceViewCell>(cell))
        return device->deviceNameLabel()->text() + (device->connected() ? " (connected)" : "");
    if (auto connected = std::dynamic_pointer_cast<WEVChromecastConnectedDeviceViewCell>(cell))
        return "now casting: " + connected->titleLabel()->text() + connected->readyLabel()->text();
    return cell ? "?" : "(none)";
}

TEST(CastDeviceList, ShowsTheKnownDevicesThenTheScanAndConnectsOnATap) {
    CastScreensFixture f;
    auto list = f.openDeviceList();
    ASSERT_NE(list, nullptr);
    auto& table = *list->tableView();
    ASSERT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(list->titleForHeaderInSection(table, 0), "Connect To:");
    ASSERT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(castCellText(table, 0, 0), "Stand-in Receiver");

    auto row = table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_NE(row, nullptr);
    ui::TouchInput::tap(*row);
    EXPECT_EQ(f.shell.chromecast->connectionStatus().value(), kChromecastStatusConnecting);
    ASSERT_TRUE(testing::runUntil([&] { return f.shell.chromecast->state().value().ready; }, 10));
    EXPECT_NE(f.shell.root->activePopover(), nullptr) << "the list stays open";

    // The list follows the state when it reloads, at the scan's end.
    f.shell.clock.advance(15);
    f.shell.settle();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(list->sectionForConnectedDevice(), 0u);
    EXPECT_EQ(castCellText(table, 0, 0), "Stand-in Receiver (connected)");
    EXPECT_EQ(castCellText(table, 0, 1), "now casting: Ready to cast videos from this app.");
    EXPECT_EQ(castCellText(table, 1, 0), "Stand-in Receiver (connected)");
    EXPECT_EQ(list->heightForRowAtIndexPath(table, ui::IndexPath::forRow(1, 0)), 140);

    // "Disconnect" acts on touch down.
    auto cell = std::dynamic_pointer_cast<WEVChromecastConnectedDeviceViewCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->disconnectButton()->titleLabel().text(), "Disconnect");
    ui::TouchInput::touchDown(*cell->disconnectButton(), cell->disconnectButton()->bounds().center());
    EXPECT_EQ(f.shell.chromecast->connectionStatus().value(), kChromecastStatusDisconnected);
}

TEST(CastDeviceList, AClosedListIsLetGoWhileItsScanRunsOn) {
    CastScreensFixture f;
    std::weak_ptr<ChromecastDevicesViewController> list = f.openDeviceList();
    ASSERT_FALSE(list.expired());
    auto popover = f.shell.root->activePopover();
    ASSERT_NE(popover, nullptr);
    popover->dismiss(ui::Animated::No);
    f.shell.root->popoverControllerDidDismissPopover(*popover);
    popover.reset();
    f.shell.settle();
    EXPECT_TRUE(list.expired());
    platform::cast::setConfiguredDevices({});
    f.shell.clock.advance(15);
    f.shell.settle();
    EXPECT_FALSE(f.shell.chromecast->devicesAvailable().value()) << "the scan still replaced the devices";
}

TEST(CastRemoteControl, APlayedMovieCastsAndItsPageShowsTheRemoteInPlaceOfTheHero) {
    CastScreensFixture f;
    testing::signInWithStoredToken(*f.shell.context);
    f.connect();
    auto page = f.castMovieFromItsPage<PhoneAssetDetailsViewController>("M600");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->chromecastVC(), nullptr);
    auto remote = page->chromecastVC();
    EXPECT_EQ(page->thumbnail()->superview(), nullptr);
    EXPECT_NE(remote->view()->superview(), nullptr);
    EXPECT_EQ(f.receiver.lastLoad()["media"]["contentId"], "M600");
    // The programme is as long as its stream in the catalogue.
    const auto runtime = standin::PlaybackServices(standin::StandInServer::defaultDataDirectory()).runtimeOf("M600");
    ASSERT_TRUE(runtime);
    EXPECT_DOUBLE_EQ(f.shell.chromecast->duration(), *runtime);
    // The titles the state had when the remote was made (the item's titles follow a little later).
    EXPECT_EQ(remote->assetPrimaryTitle()->text(), remote->assetPrimaryTitle()->text().empty()
                                                       ? std::string()
                                                       : f.shell.chromecast->state().value().title.value_or(""));

    // The times follow the receiver once a second.
    f.shell.clock.advance(5);
    platform::RunLoop::main().runUntilIdle();
    const std::string elapsed = remote->currentTimeLabel()->text();
    EXPECT_NE(elapsed, "");
    f.shell.clock.advance(61);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_NE(remote->currentTimeLabel()->text(), elapsed);
    EXPECT_NEAR(remote->seekbar()->value(), f.shell.chromecast->normalizedPosition(), 1e-6);

    // The volume bar starts at the bottom and sets the device's volume when moved.
    EXPECT_EQ(remote->volumeBar()->value(), 0);
    remote->volumeBar()->setValue(0.7);
    ui::sendControlActions(*remote->volumeBar(), ui::ControlEvent::kValueChanged);
    ASSERT_TRUE(testing::runUntil([&] { return std::abs(f.receiver.volume() - 0.7f) < 1e-4; }, 10));

    // Disconnecting gives the hero back.
    f.shell.chromecast->disconnect();
    f.shell.settle();
    EXPECT_EQ(page->chromecastVC(), nullptr);
    EXPECT_NE(page->thumbnail()->superview(), nullptr);
}

// The tablet page hosts the remote in its hero's place too, at the hero's size, and lets it go
// with the page.
TEST(CastRemoteControl, TheTabletPageHostsTheRemoteInItsHero) {
    CastScreensFixture f(platform::UserInterfaceIdiom::Pad);
    testing::signInWithStoredToken(*f.shell.context);
    f.connect();
    std::weak_ptr<WEVChromecastVideoViewController> weakRemote;
    {
        auto page = f.castMovieFromItsPage<TabletAssetDetailsViewController>("M600");
        ASSERT_NE(page, nullptr);
        auto remote = page->chromecastVC();
        ASSERT_NE(remote, nullptr);
        weakRemote = remote;
        EXPECT_EQ(remote->parentViewController(), page);
        EXPECT_EQ(page->thumbnail()->superview(), nullptr);
        ASSERT_NE(remote->view()->superview(), nullptr);
        f.shell.settle();
        const auto hero = remote->view()->superview()->bounds();
        EXPECT_EQ(remote->view()->frame().size, hero.size);
        EXPECT_GT(hero.width(), 0);
        // Its controls sit inside the hero, the seek bar between the two times.
        for (const auto& control : std::vector<std::shared_ptr<ui::View>>{remote->seekbar(), remote->volumeBar(), remote->pauseButton(),
                                                                          remote->currentTimeLabel(), remote->remainingTimeLabel()}) {
            const auto frame = control->frame();
            EXPECT_GE(frame.minX(), 0) << control->accessibilityIdentifier();
            EXPECT_LE(frame.maxX(), hero.width() + 0.5) << control->accessibilityIdentifier();
            EXPECT_LE(frame.maxY(), hero.height() + 0.5) << control->accessibilityIdentifier();
        }
        EXPECT_GT(remote->seekbar()->frame().width(), 0);
        EXPECT_LE(remote->currentTimeLabel()->frame().maxX(), remote->seekbar()->frame().minX());
        EXPECT_GE(remote->remainingTimeLabel()->frame().minX(), remote->seekbar()->frame().maxX());

        // The titles reach the cast state after the item that made the page show the remote.
        ASSERT_TRUE(testing::runUntil([&] { return f.shell.chromecast->state().value().title.has_value(); }, 10));
        f.shell.settle();
        EXPECT_EQ(remote->assetPrimaryTitle()->text(), *f.shell.chromecast->state().value().title);
        EXPECT_EQ(remote->assetPrimaryTitle()->alpha(), 1);
        // A long title gives way before the volume bar.
        auto longTitle = f.shell.chromecast->state().value();
        longTitle.title = "A Programme Whose Title Runs On Far Past The Volume Bar Of The Remote";
        f.shell.chromecast->state().set(longTitle);
        f.shell.settle();
        ASSERT_EQ(page->chromecastVC(), remote);
        EXPECT_EQ(remote->assetPrimaryTitle()->text(), *longTitle.title);
        EXPECT_LE(remote->assetPrimaryTitle()->frame().maxX(), remote->volumeBar()->frame().minX() - 8 + 0.5);

        f.shell.clock.advance(3);
        platform::RunLoop::main().runUntilIdle();
        EXPECT_NEAR(remote->seekbar()->value(), f.shell.chromecast->normalizedPosition(), 1e-6);
        EXPECT_GT(remote->seekbar()->value(), 0);

        f.shell.root->topNavigationController().popViewController(ui::Animated::No);
        f.shell.settle();
    }
    EXPECT_TRUE(weakRemote.expired()) << "the remote went with its page";
}

// A finger on the seek bar stops it following the receiver; the place it lets go of is where the
// receiver seeks to, and the bar follows the receiver again once the seek is answered.
TEST(CastRemoteControl, DraggingTheSeekBarSeeksTheReceiverWhereTheFingerLifts) {
    CastScreensFixture f;
    testing::signInWithStoredToken(*f.shell.context);
    f.connect();
    auto page = f.castMovieFromItsPage<PhoneAssetDetailsViewController>("M600");
    ASSERT_NE(page, nullptr);
    auto remote = page->chromecastVC();
    ASSERT_NE(remote, nullptr);
    f.shell.settle();
    f.shell.clock.advance(2);
    platform::RunLoop::main().runUntilIdle();
    auto& bar = *remote->seekbar();
    ASSERT_GT(bar.bounds().width(), 0);
    const double duration = f.shell.chromecast->duration();
    ASSERT_GT(duration, 0);

    // Down on the thumb: locked, and the display link no longer moves the bar.
    const ui::Point thumb = bar.thumbCenterForValue(bar.value());
    auto finger = ui::TouchInput::touchDown(bar, thumb);
    EXPECT_EQ(remote->seekLockCount(), 1u);
    ASSERT_TRUE(remote->displayLink()->isPaused());
    finger.moveTo(bar.thumbCenterForValue(0.5));
    const double held = bar.value();
    EXPECT_NEAR(held, 0.5, 1e-6);
    f.shell.clock.advance(2);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_DOUBLE_EQ(bar.value(), held) << "the receiver's position does not move the bar under a finger";

    finger.lift();
    ASSERT_TRUE(testing::runUntil([&] { return remote->seekLockCount() == 0; }, 10));
    EXPECT_FALSE(remote->displayLink()->isPaused());
    EXPECT_NEAR(f.receiver.streamPosition(), bar.value() * duration, 5);
    EXPECT_NEAR(f.shell.chromecast->normalizedPosition(), held, 0.01);

    // An unlock too many is refused and does not unbalance the next drag.
    remote->unlockSeekbar();
    EXPECT_EQ(remote->seekLockCount(), 0u);
    f.shell.clock.advance(2);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_NEAR(bar.value(), f.shell.chromecast->normalizedPosition(), 1e-6);
}

TEST(CastRemoteControl, TimeTextsAndRefreshRates) {
    struct TimeCase {
        double seconds;
        const char* text;
    };
    for (const auto& c : std::vector<TimeCase>{{0, "00:00"}, {59, "00:59"}, {59.9, "00:59"}, {3599, "59:59"}, {3600, "01:00:00"},
                                               {-5, "59:55"}, {25 * 3600, "01:00:00"}}) {
        EXPECT_EQ(WEVChromecastPlayer::stringFromSeconds(c.seconds), c.text) << c.seconds;
    }
    struct RateCase {
        double width, duration, scale;
        int interval;
    };
    for (const auto& c : std::vector<RateCase>{{300, 0, 2, 60}, {300, 3600, 2, 60}, {300, 60, 2, 3}, {300, 1, 2, 1}}) {
        EXPECT_EQ(WEVChromecastVideoViewController::frameIntervalFor(c.width, c.duration, c.scale), c.interval)
            << c.width << " " << c.duration;
    }
}

}  // namespace
}  // namespace nqv
