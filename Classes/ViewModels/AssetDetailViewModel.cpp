/*
 * Builds the model behind one item's detail page. `make` starts a chain that waits for the
 * context's device session, loads an episode, extra or movie through the catalogue according to
 * the item's kind, and hands the result to `processDataModel`. That step makes the asset view
 * model, sets the first language, and then starts two lookups (resume marker and watchlist
 * membership) whose results land in observable properties on the main queue. `toggleInWatchlist`
 * asks the gateway for the current membership and sends the opposite change, reporting a failure
 * in an alert. Every asynchronous step reaches the model through a weak pointer, so results that
 * arrive after the model is released are dropped.
 */
#include "Classes/ViewModels/AssetDetailViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/AlertView.hpp"

namespace nqv {

namespace {

// Shows an alert with the error's description put into the localized format text. A null error or
// a cancelled request shows nothing.
void assetDetailShowWatchlistError(const char* format, const platform::ErrorPtr& error) {
    if (!error || nqv_wasCanceled(error)) return;
    const auto message = platform::formatText(platform::localizedString(format), {error->localizedDescription()});
    platform::ui::AlertView::make(platform::localizedString("API error"), message, nullptr, platform::localizedString("OK"))
        ->show();
}

}  // namespace

AssetDetailViewModel::AssetDetailViewModel(std::shared_ptr<const ItemIdentifier> item, std::shared_ptr<ApplicationContext> context)
    : item_(std::move(item)), context_(std::move(context)), watchlistModel_(std::make_shared<WatchlistViewModel>()) {}

std::shared_ptr<AssetDetailViewModel> AssetDetailViewModel::make(std::shared_ptr<const ItemIdentifier> item,
                                                                 std::shared_ptr<ApplicationContext> context) {
    platform::requireMainThread();
    // The constructor is private, so `make_shared` cannot reach it. `startLoad` must run only
    // after shared ownership exists, because `weak_from_this` is empty inside the constructor.
    auto model = std::shared_ptr<AssetDetailViewModel>(new AssetDetailViewModel(std::move(item), std::move(context)));
    model->startLoad();
    return model;
}

void AssetDetailViewModel::startLoad() {
    std::weak_ptr<AssetDetailViewModel> weak = weak_from_this();
    auto item = item_;
    auto catalog = context_->catalog();
    // The steps hold the model weakly: the context keeps its device-session request, and a step
    // holding the model (which holds the context) would keep both alive for good.
    promise_ = context_->deviceSession().then([weak, item, catalog](const QXDeviceSessionPtr& deviceSession) -> Promise<FeaturePtr> {
        // A generic lambda used by all three load kinds. It converts the concrete model to the
        // shared feature pointer and returns it even when the model has already been released, so
        // the load promise still fulfils with the content.
        auto process = [weak](const auto& model) -> FeaturePtr {
            FeaturePtr feature = model;
            if (auto self = weak.lock()) self->processDataModel(feature);
            return feature;
        };
        // The episode check comes before the extra check. Any item that is neither is loaded as a
        // movie.
        if (item->isEpisode()) return catalog->loadEpisode(item, deviceSession).then(process);
        if (item->isExtra()) return catalog->loadExtra(item, deviceSession).then(process);
        return catalog->loadMovie(item, deviceSession).then(process);
    });
}

void AssetDetailViewModel::processDataModel(const FeaturePtr& model) {
    // The field is written even for a null result, so a null load leaves `dataModel_` empty and
    // touches nothing else.
    dataModel_ = model;
    if (!model) return;
    assetViewModel_ = std::make_shared<VideoAssetViewModel>(model);
    if (auto video = assetViewModel_->videoAsset()) {
        // The video's own version is passed in, so `setSelectedLanguage` finds no difference and
        // only sets the property. Without a video asset, the English display name is used instead.
        setSelectedLanguage(VideoAssetViewModel::displayNameForMediaVersion(video->mediaVersion()));
    } else {
        setSelectedLanguage(VideoAssetViewModel::displayNameForMediaVersion(kMediaVersionEnglish));
    }
    updateWatchedAndProgressForIdentifier(model->offeringTkey());
    std::weak_ptr<AssetDetailViewModel> weak = weak_from_this();
    // Membership is set on the main queue once the session answers. Until then `inWatchlist_`
    // keeps its initial false.
    watchlistModel_->watchlistContains(model, context_).done(
        [weak](const bool& contained) {
            if (auto self = weak.lock()) self->inWatchlist_.set(contained);
        },
        platform::DispatchQueue::main());
}

void AssetDetailViewModel::updateWatchedAndProgressForIdentifier(const std::optional<std::string>& offeringTkey) {
    std::weak_ptr<AssetDetailViewModel> weak = weak_from_this();
    PlaybackMarker::playbackMarkerForIdentifier(offeringTkey, context_)
        .done(
            [weak](const MarkerPtr& marker) {
                if (auto self = weak.lock()) self->playbackMarker_.set(marker);
            },
            [weak](const platform::ErrorPtr&) {
                // A failed lookup clears the marker rather than keeping an earlier one, so the
                // page shows no resume point.
                if (auto self = weak.lock()) self->playbackMarker_.set(nullptr);
            },
            platform::DispatchQueue::main());
}

void AssetDetailViewModel::setSelectedLanguage(const std::string& displayName) {
    // Before the load there is no asset view model, so only the property changes. Afterwards the
    // video is switched only when its version differs, and it keeps its current type.
    if (assetViewModel_) {
        const auto version = VideoAssetViewModel::mediaVersionForDisplayValue(displayName);
        if (auto video = assetViewModel_->videoAsset(); video && video->mediaVersion() != version) {
            assetViewModel_->setVideoForType(video->type(), version);
        }
    }
    selectedLanguage_.set(displayName);
}

std::vector<std::string> AssetDetailViewModel::availableLanguages() const {
    if (!assetViewModel_) return {};
    auto video = assetViewModel_->videoAsset();
    // Without a current video, the available names are asked for with no asset type.
    return assetViewModel_->avaliableMediaVersionDisplayNamesForAssetType(video ? video->type() : std::nullopt);
}

Promise<None> AssetDetailViewModel::toggleInWatchlist() {
    platform::requireMainThread();
    // Before content has loaded, the returned promise is fulfilled at once and nothing is sent.
    if (!dataModel_) return Promise<None>::fulfilled(None{});
    auto model = dataModel_;
    auto context = context_;
    auto gateway = watchlistModel_;
    std::weak_ptr<AssetDetailViewModel> weak = weak_from_this();
    // Membership is read again at tap time rather than taken from `inWatchlist_`. The model,
    // context and gateway are captured by value so the request runs even if this model goes away.
    // The returned promise fulfils with `None` once the add or remove has been started. Their
    // failures go to the alert, not into this promise.
    return gateway->watchlistContains(model, context).then([weak, model, context, gateway](const bool& contained) {
        if (contained) {
            gateway->removeFromWatchlist(model, context)
                .done(
                    [weak](const WatchlistReply&) {
                        if (auto self = weak.lock()) self->inWatchlist_.set(false);
                    },
                    [](const platform::ErrorPtr& error) {
                        assetDetailShowWatchlistError("error removing item from watchlist  %@", error);
                    },
                    platform::DispatchQueue::main());
        } else {
            gateway->addToWatchlist(model, context)
                .done(
                    [weak](const WatchlistReply&) {
                        if (auto self = weak.lock()) self->inWatchlist_.set(true);
                    },
                    [](const platform::ErrorPtr& error) {
                        assetDetailShowWatchlistError("error adding item to watchlist  %@", error);
                    },
                    platform::DispatchQueue::main());
        }
        return None{};
    });
}

}  // namespace nqv
