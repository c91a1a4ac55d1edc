// The root's play and cast hand-off: to the connected cast device, else through the network
// check and, for a full programme, a signed-in viewer, to the video screen presented over all.

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Chromecast/ChromecastMediaDataModel.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Device.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

bool castConnected(const ApplicationContext& context) {
    auto chromecast = context.chromecast();
    return chromecast && chromecast->connectionStatus().value() == kChromecastStatusConnected;
}

// The cast road: the media of the item for the connected device, loaded on it. A failure is silent.
void castItem(const std::shared_ptr<ApplicationContext>& context, const ItemPtr& item) {
    auto chromecast = context->chromecast();
    std::weak_ptr<ChromecastManager> weakManager = chromecast;
    context->loadChromecastMedia(item, chromecast->device())
        .done([weakManager](const std::shared_ptr<ChromecastMediaDataModel>& media) {
            if (auto manager = weakManager.lock()) manager->loadMedia(media);
        },
              platform::DispatchQueue::main());
}

// The local road up to the moment the video screen may be made: the network check, then a
// signed-in viewer unless a preview is asked for.
Promise<QXSessionPtr> clearedForLocalPlay(const std::shared_ptr<ApplicationContext>& context, bool preview) {
    std::weak_ptr<ApplicationContext> weakContext = context;
    return PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment().then(
        [weakContext, preview](const None&) -> Promise<QXSessionPtr> {
            auto context = weakContext.lock();
            if (preview || !context) return Promise<QXSessionPtr>::fulfilled(nullptr);
            return context->requireUserForPlayback();
        },
        platform::DispatchQueue::main());
}

}  // namespace

void RootViewController::playVideo(const ItemPtr& item, bool preview,
                                   const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (!context_ || !item) return;
    if (castConnected(*context_)) {
        castItem(context_, item);
        return;
    }
    playLocally(preview, metricsDetails, [item](WEVVideoViewController& screen) { screen.setItem(item); });
}

void RootViewController::playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (!context_ || !asset) return;
    if (castConnected(*context_)) {
        if (asset->assetDataModel() && asset->assetDataModel()->item()) castItem(context_, asset->assetDataModel()->item());
        return;
    }
    playLocally(preview, metricsDetails,
                [asset](WEVVideoViewController& screen) { screen.setVideoAssetViewModel(asset); });
}

// Once the viewer may play here, the player screen shows what `fill` gives it.
void RootViewController::playLocally(bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails,
                                     std::function<void(WEVVideoViewController&)> fill) {
    auto weak = weakSelf();
    clearedForLocalPlay(context_, preview)
        .done([weak, preview, metricsDetails, fill = std::move(fill)](const QXSessionPtr&) {
            auto self = weak.lock();
            if (!self) return;
            auto screen = WEVVideoViewController::videoViewControllerForDevice(platform::Device::current().userInterfaceIdiom());
            screen->setVideoDelegate(std::weak_ptr<WEVVideoViewControllerDelegate>(self));
            screen->setDelegate(std::weak_ptr<ItemSelectionDelegate>(self));
            screen->setContext(self->context_);
            screen->setIsPreview(preview);
            screen->setMetricsDetails(metricsDetails);
            fill(*screen);
            self->presentVideoScreen(screen);
        },
              platform::DispatchQueue::main());
}

void RootViewController::presentVideoScreen(const std::shared_ptr<WEVVideoViewController>& screen) {
    auto presented = presentedViewController();
    if (presented && !presented->isBeingDismissed()) {
        auto weak = weakSelf();
        dismissViewController(ui::Animated::Yes, [weak, screen] {
            if (auto self = weak.lock()) self->presentViewController(screen, ui::Animated::Yes);
        });
        return;
    }
    presentViewController(screen, ui::Animated::Yes);
}

void RootViewController::dismissVideo() { dismissViewController(ui::Animated::Yes); }

void RootViewController::connectToChromecastDevice(const std::shared_ptr<ChromecastDevice>& device) {
    if (auto chromecast = context_ ? context_->chromecast() : nullptr) chromecast->connectToDevice(device);
}

}  // namespace nqv
