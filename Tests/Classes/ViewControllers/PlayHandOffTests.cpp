// Play requests at the root: the cast road when a device is connected, else the network check, a
// signed-in viewer for a full programme, and the video screen presented over everything.

#include <gtest/gtest.h>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/Chromecast/ChromecastMediaDataModel.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Classes/ViewControllers/WEVVideoViewController.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;

// A step that gives up: the viewer cancels the sign-in.
class CancellingStep : public LoginTask {
public:
    std::string name() const override { return "cancel"; }
    // The only step cancels its manager, so the sign-in ends without a viewer.
    void execute() override { taskManager()->cancel(); }
};

struct PlayFixture {
    // Replaces the playback network check. Each call is counted, and refuseNetwork decides whether
    // it rejects with the no-connection error or fulfils.
    PlayFixture() {
        PlaybackNetworkAvailability::setCheckForTesting([this] {
            ++checks;
            return refuseNetwork ? Promise<None>::rejected(platform::makeError(kErrorNoConnectionDomain, 0))
                                 : Promise<None>::fulfilled(None{});
        });
    }
    // Both hooks are set through static calls, so they are cleared here and do not reach the next
    // fixture.
    ~PlayFixture() {
        PlaybackNetworkAvailability::setCheckForTesting(nullptr);
        LoginTaskManager::setStepFactory(nullptr);
    }
    // The video screen is presented by the root; the result is null when nothing or something else
    // is presented.
    std::shared_ptr<WEVVideoViewController> video() const {
        return std::dynamic_pointer_cast<WEVVideoViewController>(shell.root->presentedViewController());
    }
    // Each call makes a new M100 item, so a test can change its identifier without touching
    // another.
    static std::shared_ptr<ItemIdentifier> movie() {
        auto item = std::make_shared<ItemIdentifier>();
        item->setDataType(std::string("movie"));
        item->setIdentifier(std::string("M100"));
        return item;
    }

    ShellHarness shell;
    int checks = 0;
    bool refuseNetwork = false;
};

// A preview, with true as the second argument, needs no viewer. One network check runs, then the
// screen gets the same item, details, context and the root as delegate.
TEST(PlayHandOff, APreviewPlaysWithoutAViewerAfterTheNetworkCheck) {
    PlayFixture f;
    auto details = VideoMetricsDetails::make(PagePathParts{"Home"}, NQVMetricsVideoLocationBrowseGrid, true);
    f.shell.root->playVideo(PlayFixture::movie(), true, details);
    f.shell.settle();
    EXPECT_EQ(f.checks, 1);
    auto video = f.video();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isPreview());
    EXPECT_EQ(video->item()->identifier(), "M100");
    EXPECT_EQ(video->metricsDetails(), details);
    EXPECT_EQ(video->videoDelegate(), std::static_pointer_cast<WEVVideoViewControllerDelegate>(f.shell.root));
    EXPECT_EQ(video->context(), f.shell.context);

    // The video screen's end dismisses it.
    video->videoDelegate()->dismissVideo();
    f.shell.settle();
    EXPECT_EQ(f.shell.root->presentedViewController(), nullptr);
}

TEST(PlayHandOff, ARefusedNetworkOrACancelledSignInShowsNothing) {
    {
        PlayFixture f;
        // A refused check stops the play before any screen is shown.
        f.refuseNetwork = true;
        f.shell.root->playVideo(PlayFixture::movie(), true, nullptr);
        f.shell.settle();
        EXPECT_EQ(f.video(), nullptr);
    }
    {
        PlayFixture f;
        // A full programme, with false, needs a viewer. The only sign-in step cancels, so the
        // login queue exists and keeps playback pending, but no video appears.
        LoginTaskManager::setStepFactory([](bool) { return std::vector<LoginTaskPtr>{std::make_shared<CancellingStep>()}; });
        f.shell.root->playVideo(PlayFixture::movie(), false, nullptr);
        f.shell.settle();
        ASSERT_NE(f.shell.context->loginTaskQueue(), nullptr) << "the full programme asked for a viewer";
        EXPECT_TRUE(f.shell.context->loginTaskQueue()->loginModel()->playbackPending());
        EXPECT_EQ(f.video(), nullptr);
    }
}

TEST(PlayHandOff, AFullProgrammeWithAViewerPlaysAndAnAssetViewModelReachesTheScreen) {
    PlayFixture f;
    testing::signInWithStoredToken(*f.shell.context);
    f.shell.root->playVideo(PlayFixture::movie(), false, nullptr);
    f.shell.settle();
    ASSERT_NE(f.video(), nullptr);
    EXPECT_FALSE(f.video()->isPreview());

    // A second request replaces the screen shown: dismissed first, then the new one.
    auto feature = std::shared_ptr<const VideoAssetDataModel>();
    // An asset model built on no data is enough here; the screen gets the asset and no item.
    auto asset = std::make_shared<VideoAssetViewModel>(feature);
    auto first = f.video();
    f.shell.root->playVideoForAsset(asset, true, nullptr);
    f.shell.settle();
    ASSERT_NE(f.video(), nullptr);
    EXPECT_NE(f.video(), first);
    EXPECT_EQ(f.video()->videoAssetViewModel(), asset);
    EXPECT_EQ(f.video()->item(), nullptr);
}

TEST(PlayHandOff, WithTheSearchPresentedThePlayerReplacesIt) {
    PlayFixture f;
    // With search presented, playing shows the video and the root no longer holds the search
    // screen.
    f.shell.root->searchPressed();
    f.shell.settle();
    ASSERT_NE(f.shell.root->searchVC(), nullptr);
    f.shell.root->playVideo(PlayFixture::movie(), true, nullptr);
    f.shell.settle();
    EXPECT_NE(f.video(), nullptr);
    EXPECT_EQ(f.shell.root->searchVC(), nullptr);
}

TEST(PlayHandOff, AConnectedCastDeviceTakesThePlayWhileConnectingDoesNot) {
    PlayFixture f;
    // Connecting counts as not connected, so the play stays on this device.
    f.shell.chromecast->connectionStatus().set(kChromecastStatusConnecting);
    f.shell.root->playVideo(PlayFixture::movie(), true, nullptr);
    f.shell.settle();
    EXPECT_NE(f.video(), nullptr) << "still connecting: played here";
    f.shell.root->dismissVideo();
    f.shell.settle();

    // Connected as far as the root can tell: the load itself has no connection to go to here.
    f.shell.chromecast->connectionStatus().set(kChromecastStatusConnected);
    const int checksBefore = f.checks;
    auto movie = PlayFixture::movie();
    movie->setIdentifier(std::string("FEATURE-M1"));
    // On the cast road no video is presented here, the network check is not called and no sign-in
    // starts.
    f.shell.root->playVideo(movie, true, nullptr);
    f.shell.settle();
    EXPECT_EQ(f.video(), nullptr);
    EXPECT_EQ(f.checks, checksBefore) << "no network check on the cast road";
    EXPECT_EQ(f.shell.context->loginTaskQueue(), nullptr) << "no sign-in on the cast road";
}

}  // namespace
}  // namespace nqv
