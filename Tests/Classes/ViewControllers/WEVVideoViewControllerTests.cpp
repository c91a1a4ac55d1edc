// The player screen against the stand-in on the virtual clock, through the root's play hand-off:
// the load chain up to a playing video view, the phone and tablet layouts, the controls' looks
// and hide timer, the seek bar's locks, play/pause, the option menu's captions and audio switch,
// closing (one stop, one resume point), the error alert, and what ends with the screen.

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/Net/URLSessionDataTask.hpp"

#include "Classes/Video/FPSViewModel.hpp"
#include "Classes/Video/NQVAVVideoPlayer.hpp"
#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"
#include "Classes/ViewControllers/WEVAudioOptionsMenu.hpp"
#include "Classes/ViewControllers/WEVVideoViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/NQVVideoView.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/DisplayLink.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/VolumeView.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tests/Support/Settle.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using testing::ShellHarness;
namespace ui = platform::ui;

// Each test plays a programme through a ShellHarness on the main run loop's virtual clock and
// keeps the harness and the presented player screen for its checks and for teardown.
class VideoScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The network check hook goes first so later tests do not inherit the always-available
        // answer that play installs.
        PlaybackNetworkAvailability::setCheckForTesting(nullptr);
        // The screen is released before the requests are drained, so whatever it still has running
        // is waited for while the shell and its context still exist.
        screen.reset();
        if (shell) {
            // The player's playlists and keys come outside the service client.
            platform::RunLoop::main().runUntil([] {
                // Both counters are needed: service calls go through NQVNetworking, while
                // playlists and keys use URL session data tasks; the wait gives up after 10.
                return NQVNetworking::requestsInFlight() == 0 && platform::net::URLSessionDataTask::tasksInFlight() == 0;
            }, 10);
            platform::RunLoop::main().runUntilIdle();
            shell.reset();
        }
    }

    // Plays the programme through the root, signed in, and waits until its video view shows.
    void play(UserInterfaceIdiom idiom, const std::string& programme = "M500", bool expectPlaying = true) {
        // Every availability check gets an already fulfilled promise, so playback starts without a
        // real network check.
        PlaybackNetworkAvailability::setCheckForTesting([] { return Promise<None>::fulfilled(None{}); });
        shell = std::make_unique<ShellHarness>(idiom);
        // Playback needs a signed-in session, so the stored token is applied before the root is
        // asked to play.
        testing::signInWithStoredToken(*shell->context);
        // The programme id becomes a "movie" identifier; false and null metrics details are passed
        // to playVideo as they are.
        shell->root->playVideo(ItemIdentifier::itemIdentifierWithDataType(std::string("movie"), programme), false, nullptr);
        auto& loop = platform::RunLoop::main();
        // Presentation happens later on the loop; this waits up to 20 for the root to present a
        // WEVVideoViewController.
        loop.runUntil([&] { return presented() != nullptr; }, 20);
        screen = presented();
        ASSERT_TRUE(screen);
        // The presentation's transition ends.
        advance(ui::ViewController::kTransitionDuration);
        // For a programme expected to fail, the helper stops here with the screen presented but
        // without a video view.
        if (!expectPlaying) return;
        ASSERT_TRUE(loop.runUntil([&] { return screen->videoView() != nullptr; }, 20)) << "never played";
        // A video view alone is not enough: outstanding service requests are settled and the
        // window laid out so frames and labels are final.
        settleRequests();
        shell->window->layoutIfNeeded();
    }
    // Null when nothing is presented or the presented screen is of another type.
    std::shared_ptr<WEVVideoViewController> presented() const {
        return std::dynamic_pointer_cast<WEVVideoViewController>(shell->root->presentedViewController());
    }
    // Moves the virtual clock forward, then runs whatever became due, so timers and animations
    // ending within the interval have fired on return.
    void advance(double seconds) {
        platform::RunLoop::main().advance(seconds);
        platform::RunLoop::main().runUntilIdle();
    }
    static void settleRequests() {
        platform::RunLoop::main().runUntil([] { return NQVNetworking::requestsInFlight() == 0; }, 20);
        platform::RunLoop::main().runUntilIdle();
    }
    // Lets the controls' hide timer run out, so that every test starts from hidden controls.
    void untilControlsHidden() {
        // The hide delay plus the fade duration is the time from the timer's last start until the
        // controls are fully transparent.
        advance(WEVVideoViewController::kHideControlsDelay + WEVVideoViewController::kControlsFadeDuration);
        ASSERT_EQ(screen->controlsLayer()->alpha(), 0);
    }
    // A point of the root view that only the root's tap recogniser answers (left of the middle,
    // between the top bar and the rewind button).
    void tapBackground() {
        // On the phone's 667-point landscape root this is x = 333.5 - 180 = 153.5, y = 90.
        ui::TouchInput::tapAt(*screen->view(), ui::Point{screen->view()->bounds().width() / 2 - 180, 90});
    }
    // Converts the view's bounds into root view coordinates, so frames of nested controls can be
    // compared directly.
    ui::Rect frameInRoot(ui::View& view) const { return view.convertRectTo(view.bounds(), screen->view().get()); }
    // Counts the requests recorded by StandInFixture whose path ends with the given text.
    static std::size_t requestsTo(const std::string& pathEnd) { return testing::StandInFixture::requestsEndingWith(pathEnd).size(); }

    std::unique_ptr<ShellHarness> shell;
    std::shared_ptr<WEVVideoViewController> screen;
};

TEST_F(VideoScreenTest, ThePhoneScreenPlaysInLandscapeWithItsControlsInPlace) {
    play(UserInterfaceIdiom::Phone);
    auto& root = *screen->view();
    // The 375 by 667 phone window turned on its side gives a 667 by 375 root.
    EXPECT_EQ(root.bounds().size, (ui::Size{667, 375})) << "landscape in the portrait window";
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::kLandscape);
    EXPECT_EQ(screen->preferredStatusBarStyle(), ui::StatusBarStyle::LightContent);

    // Back to front: the video view, the two dimming views, the controls, the option-menu button.
    const auto& order = root.subviews();
    // Only the first five subviews have a fixed order; more may follow above them.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order[0], screen->videoView());
    EXPECT_EQ(order[1], screen->controlsUnderlayView());
    EXPECT_EQ(order[2], screen->closedCaptionUnderlayView());
    EXPECT_EQ(order[3], screen->controlsLayer());
    EXPECT_EQ(order[4], screen->closedCaptioningButton());
    EXPECT_EQ(screen->videoView()->frame(), root.bounds());
    // The video view shows the same player object that the screen's player wraps.
    EXPECT_EQ(screen->videoView()->player(), screen->player()->videoPlayer().value()->player());
    EXPECT_EQ(screen->closedCaptionUnderlayView()->alpha(), 0) << "invisible until the menu opens";

    // A phone of the middle class: the play/pause area in the middle, the bars' controls.
    auto pause = frameInRoot(*screen->pauseButton());
    // A 320 by 190 area centred in 667 by 375: x = (667 - 320) / 2 = 173.5 and y = (375 - 190) / 2
    // = 92.5.
    EXPECT_NEAR(pause.minX(), (667 - 320) / 2.0, 1e-6);
    EXPECT_NEAR(pause.minY(), (375 - 190) / 2.0, 1e-6);
    EXPECT_NEAR(pause.width(), 320, 1e-6);
    EXPECT_NEAR(pause.height(), 190, 1e-6);
    auto cc = frameInRoot(*screen->closedCaptioningButton());
    EXPECT_EQ(cc.size, (ui::Size{44, 44}));
    auto remaining = frameInRoot(*screen->remainingTimeLabel());
    auto current = frameInRoot(*screen->currentTimeLabel());
    auto seekbar = frameInRoot(*screen->seekbar());
    // The bottom row ends at the option-menu button: the 70-wide remaining time label sits
    // directly left of it, and the seek bar fills the space between the two time labels.
    EXPECT_DOUBLE_EQ(remaining.maxX(), cc.minX());
    EXPECT_DOUBLE_EQ(remaining.width(), 70);
    EXPECT_DOUBLE_EQ(seekbar.minX(), current.maxX());
    EXPECT_DOUBLE_EQ(seekbar.maxX(), remaining.minX());
    EXPECT_DOUBLE_EQ(seekbar.midY(), cc.midY());
    EXPECT_FALSE(screen->volumeControl()) << "no volume slider on a phone";
    // The AirPlay button keeps only its route button; its volume slider is hidden.
    EXPECT_TRUE(screen->airPlayButton()->volumeSlider()->isHidden());
    EXPECT_FALSE(screen->airPlayButton()->routeButton()->isHidden());

    // The titles and the times follow the programme.
    EXPECT_FALSE(screen->assetPrimaryTitle()->text().empty());
    // This movie has no secondary title, so the label is empty.
    EXPECT_EQ(screen->assetSecondaryTitle()->text(), "");
    advance(1);
    // One second after the transition the clock reads 02:01 with 40:59 left, so the programme is
    // 121 + 2459 = 2580 seconds long.
    EXPECT_EQ(screen->currentTimeLabel()->text(), "02:01");
    EXPECT_EQ(screen->remainingTimeLabel()->text(), "40:59");
    EXPECT_TRUE(screen->player()->playing());
    EXPECT_TRUE(screen->metricsModel());
    ASSERT_TRUE(screen->displayLink());
    advance(0.5);
    // Half a second later the position is 121.5 s, so the bar shows 121.5 / 2580, about 0.047.
    EXPECT_NEAR(screen->seekbar()->value(), 121.5 / 2580, 1e-3) << "the display link moves the seek bar";
}

TEST_F(VideoScreenTest, TheTabletRowAndTheVolumeSlider) {
    play(UserInterfaceIdiom::Pad);
    auto seekbar = frameInRoot(*screen->seekbar());
    // The tablet bar starts at x = 222 and is 580 wide, so it ends at 802; each time label sits 8
    // points off one of its ends.
    EXPECT_DOUBLE_EQ(seekbar.minX(), 222);
    EXPECT_DOUBLE_EQ(seekbar.width(), 580);
    EXPECT_DOUBLE_EQ(frameInRoot(*screen->currentTimeLabel()).maxX(), seekbar.minX() - 8);
    EXPECT_DOUBLE_EQ(frameInRoot(*screen->remainingTimeLabel()).minX(), seekbar.maxX() + 8);
    for (const auto& member : std::vector<std::shared_ptr<ui::View>>{screen->pauseButton(), screen->rewindButton(),
                                                                      screen->currentTimeLabel(), screen->forwardButton()}) {
        // On the tablet the play controls and the current time share one row with the seek bar,
        // all centred on its middle.
        EXPECT_DOUBLE_EQ(frameInRoot(*member).midY(), seekbar.midY());
    }
    EXPECT_EQ(frameInRoot(*screen->pauseButton()).size, (ui::Size{44, 44}));
    // Only the tablet has a separate volume control, and its route button is hidden.
    ASSERT_TRUE(screen->volumeControl());
    EXPECT_TRUE(screen->volumeControl()->routeButton()->isHidden());
    {
        // The hook needs the volume view's slider.
        auto slider = screen->volumeControl()->volumeSlider();
        // With its slider taken out of the volume view, startRecievingVolumeSliderInteractions
        // throws a PreconditionFailure; ADD_FAILURE runs only if nothing is thrown.
        slider->removeFromSuperview();
        try {
            screen->startRecievingVolumeSliderInteractions();
            ADD_FAILURE() << "no failure";
        } catch (const platform::PreconditionFailure& failure) {
            EXPECT_STREQ(failure.what(), "Unable to find the MPVolumeView's slider subview");
        }
        // The slider goes back at index 0 so the touch checks below find it.
        screen->volumeControl()->insertSubview(slider, 0);
    }

    // Touching the volume keeps the controls; they hide 3 s after its release.
    auto& slider = *screen->volumeControl()->volumeSlider();
    auto touch = ui::TouchInput::touchDown(slider, ui::Point{slider.bounds().width() / 2, slider.bounds().height() / 2});
    // While the finger is down the hide timer is off, so ten seconds later the controls are still
    // fully visible.
    EXPECT_FALSE(screen->isHideControlsTimerRunning());
    advance(10);
    EXPECT_EQ(screen->controlsLayer()->alpha(), 1);
    touch.lift();
    // The release starts the timer anew: still visible at 2.9 s, gone at 3.1 s.
    advance(2.9);
    EXPECT_EQ(screen->controlsLayer()->alpha(), 1);
    advance(0.2);
    EXPECT_EQ(screen->controlsLayer()->alpha(), 0);
}

TEST_F(VideoScreenTest, ControlsHideOnTheirTimerAndATapTogglesThem) {
    play(UserInterfaceIdiom::Phone);
    // Controls show when playback starts; 2.9 s later they are still opaque, at 3.1 s gone.
    advance(2.9);
    EXPECT_EQ(screen->controlsLayer()->alpha(), 1);
    advance(0.2);
    EXPECT_EQ(screen->controlsLayer()->alpha(), 0);
    // The underlay and the option-menu button fade with the controls layer, and the hidden layer
    // stops taking touches.
    EXPECT_EQ(screen->controlsUnderlayView()->alpha(), 0);
    EXPECT_EQ(screen->closedCaptioningButton()->alpha(), 0);
    EXPECT_FALSE(screen->controlsLayer()->isUserInteractionEnabled());

    // The first tap shows the controls at once; the hide timer runs once the fade-in is over.
    tapBackground();
    EXPECT_EQ(screen->controlsLayer()->alpha(), 1);
    advance(WEVVideoViewController::kControlsFadeDuration);
    EXPECT_TRUE(screen->isHideControlsTimerRunning());
    advance(2.9);
    EXPECT_EQ(screen->controlsLayer()->alpha(), 1);
    tapBackground();
    EXPECT_EQ(screen->controlsLayer()->alpha(), 0) << "a second tap hides them at once";
    // The hiding tap also stops the timer.
    EXPECT_FALSE(screen->isHideControlsTimerRunning());
}

TEST_F(VideoScreenTest, TheSeekBarSeeksUnderItsLocksAndPlayPauseToggles) {
    play(UserInterfaceIdiom::Phone);
    auto& bar = *screen->seekbar();
    auto& link = *screen->displayLink();
    // The finger starts on the thumb's current centre so the touch grabs the thumb.
    const ui::Point thumb = bar.thumbCenterForValue(bar.value());
    auto touch = ui::TouchInput::touchDown(bar, thumb);
    // Touch-down takes one seek lock, pauses the display link so it cannot move the bar under the
    // finger, and stops the hide timer.
    EXPECT_EQ(screen->seekLockCount(), 1u);
    EXPECT_TRUE(link.isPaused());
    EXPECT_FALSE(screen->isHideControlsTimerRunning());
    touch.moveTo(bar.thumbCenterForValue(0.5));
    EXPECT_TRUE(link.isPaused()) << "held by the finger and the seek";
    touch.lift();
    // The seeks settle through the promises' own queue.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return screen->seekLockCount() == 0; }, 10));
    settleRequests();
    // A tenth of a second after the last lock goes, the display link runs again and the bar
    // follows the programme.
    advance(0.1);
    EXPECT_FALSE(link.isPaused());
    EXPECT_NEAR(screen->player()->progress(), 0.5, 0.01);
    EXPECT_NEAR(bar.value(), screen->player()->progress(), 0.01) << "the bar follows the landing point";
    // With no lock held, one more unlock is a precondition failure.
    EXPECT_THROW(screen->unlockSeekbar(), platform::PreconditionFailure);

    // A value that is not a number moves neither the bar nor the programme.
    bar.setValue(NAN);
    EXPECT_NEAR(bar.value(), 0.5, 0.01);

    // Controls are first hidden, then shown with one tap, so the buttons take touches.
    untilControlsHidden();
    tapBackground();
    advance(WEVVideoViewController::kControlsFadeDuration);
    ASSERT_TRUE(screen->player()->playing());
    ui::TouchInput::tap(*screen->pauseButton());
    EXPECT_FALSE(screen->player()->playing());
    // The button shows the image of its next action: play while paused, pause while playing.
    EXPECT_EQ(screen->pauseButton()->currentImage()->name(), "playButton_phone");
    ui::TouchInput::tap(*screen->pauseButton());
    EXPECT_TRUE(screen->player()->playing());
    EXPECT_EQ(screen->pauseButton()->currentImage()->name(), "pauseButton_phone");

    // Rewind near the start lands on the start.
    ASSERT_FALSE(testing::settle(screen->player()->seekToProgress(0)).error);
    ui::TouchInput::tap(*screen->rewindButton());
    settleRequests();
    EXPECT_DOUBLE_EQ(screen->player()->position(), 0);
}

TEST_F(VideoScreenTest, TheOptionMenuPausesSwitchesCaptionsAndAudioAndClosesToHiddenControls) {
    play(UserInterfaceIdiom::Phone);
    untilControlsHidden();
    tapBackground();
    advance(WEVVideoViewController::kControlsFadeDuration);
    // Opening the option menu pauses playback, marks the button selected and stops the hide timer.
    ui::TouchInput::tap(*screen->closedCaptioningButton());
    EXPECT_FALSE(screen->isHideControlsTimerRunning());
    auto menu = screen->closedCaptioningMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(screen->player()->playing());
    EXPECT_TRUE(screen->closedCaptioningButton()->isSelected());
    // After the menu's fade-in the menu and its underlay are opaque while the controls stay
    // hidden.
    advance(WEVAudioOptionsMenu::kFadeDuration);
    EXPECT_EQ(menu->alpha(), 1);
    EXPECT_EQ(screen->closedCaptionUnderlayView()->alpha(), 1);
    EXPECT_EQ(screen->controlsLayer()->alpha(), 0);
    shell->window->layoutIfNeeded();

    // Reads each option button's current title, in order.
    auto titles = [](const WEVAudioOptionsMenu::Options& options) {
        std::vector<std::string> list;
        for (const auto& option : options) list.push_back(option->currentTitle());
        return list;
    };
    EXPECT_EQ(titles(menu->closedCaptionOptionViews()), (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(titles(menu->subtitleOptionViews()), (std::vector<std::string>{"English", "Spanish", "Off"}));
    // The columns read AUDIO, SUBTITLES, CC from left to right.
    EXPECT_LT(frameInRoot(*menu->audioHeader()).maxX(), frameInRoot(*menu->subtitleHeader()).minX());
    // The subtitle and CC columns are 35 points apart.
    EXPECT_DOUBLE_EQ(frameInRoot(*menu->subtitleHeader()).maxX() + 35, frameInRoot(*menu->closedCaptionHeader()).minX());

    // Choosing "On" sets the player's captions and moves the selected style class from the first
    // option to the second.
    ui::TouchInput::tap(*menu->closedCaptionOptionViews()[1]);
    EXPECT_EQ(screen->player()->currentClosedCaptioningSetting(), "On");
    EXPECT_EQ(menu->closedCaptionOptionViews()[1]->styleClass(), "closedCaptioningOptionSelectedButton");
    EXPECT_EQ(menu->closedCaptionOptionViews()[0]->styleClass(), "closedCaptioningOptionDefaultButton");

    // An audio switch (the stand-in's features come in English only, and the marked version is
    // loaded again): a new player behind the open menu, without the hide timer.
    const auto audio = menu->audioOptionViews();
    // A single audio option, already styled as selected.
    EXPECT_EQ(titles(audio), std::vector<std::string>{"English"});
    ASSERT_FALSE(audio.empty());
    EXPECT_EQ(audio[0]->styleClass(), "closedCaptioningOptionSelectedButton");
    auto spanish = audio.begin();
    auto firstView = screen->videoView();
    auto firstPlayer = screen->player()->videoPlayer().value();
    // Tapping it loads the programme into a new player; the wait ends once the player object
    // changes.
    ui::TouchInput::tap(**spanish);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return screen->player()->videoPlayer().value() != firstPlayer; }, 20));
    settleRequests();
    // The new video view replaces the old one at the bottom of the root's subviews, beneath the
    // controls and the open menu.
    EXPECT_NE(screen->videoView(), firstView);
    EXPECT_EQ(screen->view()->subviews().front(), screen->videoView());
    EXPECT_FALSE(screen->isHideControlsTimerRunning());
    EXPECT_EQ(menu->superview(), screen->view().get()) << "the menu stays open";

    // A tap outside the options closes it: playback goes on and the controls stay hidden.
    int closes = 0;
    auto done = menu->doneBlock();
    // Wraps the menu's done block to count its runs while still calling the original.
    menu->setDoneBlock([&closes, done] {
        ++closes;
        done();
    });
    ui::TouchInput::tapAt(*menu, ui::Point{10, 10});
    // The tap and the explicit animateOut together must still close the menu once, as closes == 1
    // checks.
    menu->animateOut();
    advance(WEVVideoViewController::kControlsFadeDuration);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_TRUE(screen->player()->playing());
    // Closing resumes playback but leaves the controls hidden and the option button unselected.
    EXPECT_EQ(screen->controlsLayer()->alpha(), 0);
    EXPECT_EQ(screen->closedCaptionUnderlayView()->alpha(), 0);
    EXPECT_FALSE(screen->closedCaptioningButton()->isSelected());
    settleRequests();
}

TEST_F(VideoScreenTest, ClosingStopsTheSessionAndSavesTheResumePointOnceAndEndsTheTimers) {
    play(UserInterfaceIdiom::Phone);
    // Five seconds of playback give a position to save.
    advance(5);
    settleRequests();
    // Counts are taken before closing so exactly one stop and one marker save can be put down to
    // the close.
    const auto stopsBefore = requestsTo("/playback/stop");
    const auto savesBefore = requestsTo("/marker/save");
    // The weak pointer shows whether anything besides the test still owns the screen.
    std::weak_ptr<WEVVideoViewController> weak = screen;
    auto link = screen->displayLink();
    untilControlsHidden();
    tapBackground();
    advance(WEVVideoViewController::kControlsFadeDuration);
    ui::TouchInput::tap(*screen->closeButton());
    advance(ui::ViewController::kTransitionDuration);
    settleRequests();
    EXPECT_EQ(shell->root->presentedViewController(), nullptr);
    EXPECT_EQ(requestsTo("/playback/stop"), stopsBefore + 1);
    EXPECT_EQ(requestsTo("/marker/save"), savesBefore + 1);
    // Closing invalidates the display link.
    EXPECT_FALSE(link->isValid());
    screen.reset();
    advance(10);
    EXPECT_TRUE(weak.expired()) << "nothing on the run loop keeps the screen";
}

TEST_F(VideoScreenTest, ARefusedKeyShowsThePlaybackErrorAndTheScreenStays) {
    // The programme id REFUSED makes the key fail, so play is told not to expect a video view.
    play(UserInterfaceIdiom::Phone, "REFUSED", false);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return ui::AlertCenter::shared().visibleAlert() != nullptr; }, 20));
    auto alert = ui::AlertCenter::shared().visibleAlert();
    EXPECT_EQ(alert->title(), "Video Playback Error");
    // The message contains no "http", so no address is shown to the user.
    EXPECT_EQ(alert->message().find("http"), std::string::npos);
    // The screen stays presented behind the alert, with neither video view nor display link.
    EXPECT_EQ(presented(), screen);
    EXPECT_FALSE(screen->videoView());
    EXPECT_FALSE(screen->displayLink());
}

TEST_F(VideoScreenTest, TheCastButtonOnlyShowsItsAlert) {
    play(UserInterfaceIdiom::Phone);
    ui::TouchInput::tap(*screen->chromecastButton());
    auto alert = ui::AlertCenter::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Chromecast not working yet");
    EXPECT_EQ(alert->message(), "\U0001F63F");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "\u00AF\\_(\u30C4)_/\u00AF");
    // Playback goes on behind the alert.
    EXPECT_TRUE(screen->player()->playing());
}

TEST(VideoScreen, TheFactoryTheFrameIntervalAndAbsentTitles) {
    // The factory picks the phone or tablet class by idiom; an unspecified idiom fails a
    // precondition.
    EXPECT_EQ(WEVVideoViewController::videoViewControllerForDevice(UserInterfaceIdiom::Phone)->className(), "WEVPhoneVideoViewController");
    EXPECT_EQ(WEVVideoViewController::videoViewControllerForDevice(UserInterfaceIdiom::Pad)->className(), "WEVTabletVideoViewController");
    EXPECT_THROW(WEVVideoViewController::videoViewControllerForDevice(UserInterfaceIdiom::Unspecified), platform::PreconditionFailure);

    struct Case { double width, duration, scale; int interval; };
    // Width 379, duration 60 and scale 2 give 3; zero, NaN and huge durations, and a zero width,
    // all give 60; width 1000 with one second gives 1.
    for (const auto& c : {Case{379, 60, 2, 3}, Case{379, 0, 2, 60}, Case{379, NAN, 2, 60}, Case{379, 1e9, 2, 60},
                          Case{1000, 1, 2, 1}, Case{0, 60, 2, 60}}) {
        EXPECT_EQ(WEVVideoViewController::frameIntervalFor(c.width, c.duration, c.scale), c.interval) << c.width << " " << c.duration;
    }
    // Without a model the primary text is empty, while the secondary text is absent.
    EXPECT_EQ(WEVVideoViewController::primaryDisplayTextForModel(nullptr), "");
    EXPECT_EQ(WEVVideoViewController::secondaryDisplayTextForDataModel(nullptr), std::nullopt);
}


}  // namespace
}  // namespace nqv
