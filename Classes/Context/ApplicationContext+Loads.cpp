// The loads the context offers to screens: page models, a feature's content model, playback
// sessions and the cast media description. Each names one work queue, the global
// default-priority queue taken at the start of the load, and runs every step there.

#include "Classes/Context/ApplicationContext.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/Chromecast/ChromecastMediaDataModel.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/DataModels/ProductBrowseDataModel.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXLandingResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXVideoPlaybackResponses.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Video/NQVFPSVideoDataModel.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

namespace {

using platform::DispatchQueue;

// The rejection for a chain step that finds the context already destroyed: type kContextErrorType,
// code 0.
platform::ErrorPtr contextGone() { return errorWithType(kContextErrorType, 0); }

// A page load of an item of another data type goes on and loads the item's URL as that page;
// the mistake is logged.
void expectDataType(const std::shared_ptr<const ItemIdentifier>& item, const char* dataType, const char* message) {
    // An absent item also logs. The load still goes on, with an absent URL.
    if (!item || item->dataType() != std::optional<std::string>(dataType)) {
        platform::logMessage(platform::LogLevel::Error, message);
    }
}

// The address of the profile site whose sign-in cookies travel with cast media.
std::optional<std::string> profileSiteAddress() { return QXUrlRegistry::domainValue("PROFILE_URL"); }

}  // namespace

Promise<std::shared_ptr<const LandingDataModel>> ApplicationContext::loadLandingDataModel(
    const std::shared_ptr<const ItemIdentifier>& item) {
    using Result = std::shared_ptr<const LandingDataModel>;
    // Only logs: a wrong item still loads its URL as a landing page.
    expectDataType(item, "landingResponse", "Expected a landing response");
    // Taken once, so every step of this load runs on this same queue.
    auto queue = DispatchQueue::global();
    // Copied so the chain keeps the catalogue alive without capturing the context.
    auto catalog = catalog_;
    auto url = item ? item->url() : std::nullopt;
    // The device session comes first: the model is built with it, and the page request is sent
    // only after it arrives. A device-session failure rejects the load without sending that
    // request.
    return deviceSession().then(
        [catalog, url, queue](const QXDeviceSessionPtr& deviceSession) {
            // The inner promise is returned from the outer step, so the outer promise waits for it
            // and yields the model.
            return catalog->loadLandingResponseFromURL(url).then(
                [deviceSession](const QXResponseObjectPtr& reply) -> Outcome<Result> {
                    auto landing = std::dynamic_pointer_cast<QXLandingResponse>(reply);
                    // A reply of another response type rejects instead of building a model.
                    if (!landing) return unexpectedReplyError("landing");
                    return LandingDataModel::initWithQXLandingResponse(*landing, deviceSession.get());
                },
                queue);
        },
        queue);
}

Promise<std::shared_ptr<const ProductBrowseDataModel>> ApplicationContext::loadProductBrowseDataModel(
    const std::shared_ptr<const ItemIdentifier>& item) {
    using Result = std::shared_ptr<const ProductBrowseDataModel>;
    // Same shape as the landing load, with the product-browse reply type.
    expectDataType(item, "productBrowseResponse", "Expected a product browse response");
    auto queue = DispatchQueue::global();
    auto catalog = catalog_;
    auto url = item ? item->url() : std::nullopt;
    return deviceSession().then(
        [catalog, url, queue](const QXDeviceSessionPtr& deviceSession) {
            return catalog->loadProductBrowseResponseFromURL(url).then(
                [deviceSession](const QXResponseObjectPtr& reply) -> Outcome<Result> {
                    auto browse = std::dynamic_pointer_cast<QXProductBrowseResponse>(reply);
                    if (!browse) return unexpectedReplyError("product browse");
                    return ProductBrowseDataModel::initWithQXProductBrowse(*browse, deviceSession.get());
                },
                queue);
        },
        queue);
}

Promise<std::shared_ptr<const FeatureDataModel>> ApplicationContext::loadFeature(
    const std::shared_ptr<const ItemIdentifier>& item) {
    auto queue = DispatchQueue::global();
    auto catalog = catalog_;
    // No type check or cast here: the catalogue gets the item itself and the device session, and
    // yields the feature model directly.
    return deviceSession().then(
        [catalog, item](const QXDeviceSessionPtr& deviceSession) { return catalog->loadFeature(item, deviceSession); },
        queue);
}

Promise<std::shared_ptr<NQVFPSVideoDataModel>> ApplicationContext::loadFPSVideo(
    const std::shared_ptr<const VideoAssetDataModel>& model, bool preview) {
    using Result = std::shared_ptr<NQVFPSVideoDataModel>;
    // A model without a video asset rejects at once with domain "NQV", code 0, after logging the
    // item's asset URN or "(null)".
    if (!model || !model->videoAsset()) {
        auto urn = model && model->item() ? model->item()->assetURN() : std::nullopt;
        platform::logFormat(platform::LogLevel::Warning, "Warning: No video response for {}", urn.value_or("(null)"));
        return Promise<Result>::rejected(platform::makeError(kNoPlayableVideoErrorDomain, 0));
    }
    auto queue = DispatchQueue::global();
    // Preview playback needs neither a session nor a device session: it loads the preview asset's
    // adaptive video by its identifier, which may be absent.
    if (preview) {
        auto previewKey = model->previewViewAsset() ? model->previewViewAsset()->identifier() : std::nullopt;
        return catalog_->loadAdaptiveVideo(previewKey).then(
            [model](const QXResponseObjectPtr& reply) -> Result {
                return NQVFPSVideoDataModel::initWithQXVideoPlaybackInfoResponse(reply, model);
            },
            queue);
    }
    // Read once, so the whole chain uses the session present at the call even if the viewer signs
    // out meanwhile.
    auto session = session_;
    if (!session) {
        // Callers require a signed-in viewer first; without one there is nothing to play.
        platform::logMessage(platform::LogLevel::Error, "Full playback requested without a session");
        return Promise<Result>::rejected(platform::makeError(kNoPlayableVideoErrorDomain, 0));
    }
    // The chain holds the context weakly; a step that runs after the context is destroyed rejects
    // with contextGone.
    std::weak_ptr<ApplicationContext> weakSelf = weak_from_this();
    // An asset without an identifier is started with the empty key.
    auto videoKey = model->videoAsset()->identifier().value_or("");
    // The order is: register the device, wait for the device session, then start the video. The
    // profile reply and the device session are only awaited, not used.
    return session->registerDevice()
        .then(
            [weakSelf](const std::shared_ptr<QXUserProfileResponse>&) -> Outcome<QXDeviceSessionPtr> {
                auto self = weakSelf.lock();
                if (!self) return contextGone();
                return self->deviceSession();
            },
            queue)
        .then(
            [session, videoKey](const QXDeviceSessionPtr&) { return session->startVideo(videoKey); }, queue)
        .then(
            [weakSelf, model](const std::shared_ptr<QXVideoPlaybackInfoResponse>& reply) -> Outcome<Result> {
                auto self = weakSelf.lock();
                if (!self) return contextGone();
                // Unlike the preview, this model gets the session the video was started with.
                auto playback = NQVFPSVideoDataModel::initWithQXVideoPlaybackInfoResponse(reply, self->session(), model);
                playback->setAlertPresenter(self->alertPresenter());
                // Keep-alive starts only after the model has the alert presenter.
                playback->startKeepAlive();
                return playback;
            },
            queue);
}

Promise<std::shared_ptr<ChromecastMediaDataModel>> ApplicationContext::loadChromecastMedia(
    const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ChromecastDevice>& device) {
    using Result = std::shared_ptr<ChromecastMediaDataModel>;
    auto queue = DispatchQueue::global();
    auto catalog = catalog_;
    auto contentKey = item ? item->identifier() : std::nullopt;
    // loadUser fulfils at once with the session at call time; no sign-in is required, and a
    // signed-out viewer gives a null user.
    return loadUser().then(
        [catalog, contentKey, device, queue](const QXSessionPtr& session) {
            std::shared_ptr<const UserDataModel> user = session ? session->currentUser() : nullptr;
            // This overload takes only the content key and returns the raw reply, which must be an
            // asset response.
            return catalog->loadFeature(contentKey).then(
                [user, device](const QXResponseObjectPtr& reply) -> Outcome<Result> {
                    auto asset = std::dynamic_pointer_cast<QXAssetResponse>(reply);
                    if (!asset) return unexpectedReplyError("feature info");
                    // The profile site's address comes from the domains file. The values of its
                    // "saml" and "auth" cookies go to the cast model, each absent when its cookie
                    // is missing.
                    auto site = profileSiteAddress();
                    auto valueOf = [&site](const char* name) -> std::optional<std::string> {
                        auto cookie = NQVCookieManager::getCookieForUrlString(site, name);
                        return cookie ? std::optional<std::string>(cookie->value()) : std::nullopt;
                    };
                    return ChromecastMediaDataModel::initWithQXAssetResponse(*asset, user, valueOf("saml"),
                                                                             valueOf("auth"), device);
                },
                queue);
        },
        queue);
}

}  // namespace nqv
