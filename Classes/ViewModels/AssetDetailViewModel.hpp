#pragma once
// The model behind the details page of one playable item (episode, extra, movie-like): made from
// the item and the context, it loads the content model through the catalogue once, makes the
// item's video asset view model with its language choice, and keeps the viewer's watchlist state
// and resume point current for the page. It carries the page's one action that changes viewer
// data, the watchlist toggle.
//
// Main queue only: made there, every step of its load is registered there. It holds the context
// strongly; the load's steps hold the model until they have run, so a model whose page went away
// still completes its load and is then released. A load that failed or was cancelled never
// starts again: fresh data means a new model.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Session/PlaybackMarker.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Classes/ViewModels/WatchlistViewModel.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;

class AssetDetailViewModel : public std::enable_shared_from_this<AssetDetailViewModel> {
public:
    using FeaturePtr = std::shared_ptr<const FeatureDataModel>;
    using MarkerPtr = std::shared_ptr<const PlaybackMarker>;

    // `initWithItemIdentifier:context:`: stores both and starts the load.
    static std::shared_ptr<AssetDetailViewModel> make(std::shared_ptr<const ItemIdentifier> item,
                                                      std::shared_ptr<ApplicationContext> context);

    const std::shared_ptr<const ItemIdentifier>& item() const { return item_; }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    const std::shared_ptr<WatchlistViewModel>& watchlistModel() const { return watchlistModel_; }
    // The load: fulfils with the content model once `dataModel`, `assetViewModel` and the first
    // `selectedLanguage` are set.
    const Promise<FeaturePtr>& promise() const { return promise_; }

    const FeaturePtr& dataModel() const { return dataModel_; }
    const std::shared_ptr<VideoAssetViewModel>& assetViewModel() const { return assetViewModel_; }

    // The display name of the current video's language; setting it switches the video when the
    // language differs. Observable (current value, then every write).
    const std::optional<std::string>& selectedLanguage() const { return selectedLanguage_.value(); }
    void setSelectedLanguage(const std::string& displayName);
    const platform::Property<std::optional<std::string>>& selectedLanguageProperty() const { return selectedLanguage_; }
    // The languages offered for the current video's type, in a stable order; empty before the load.
    std::vector<std::string> availableLanguages() const;

    bool inWatchlist() const { return inWatchlist_.value(); }
    const platform::Property<bool>& inWatchlistProperty() const { return inWatchlist_; }
    const MarkerPtr& playbackMarker() const { return playbackMarker_.value(); }
    const platform::Property<MarkerPtr>& playbackMarkerProperty() const { return playbackMarker_; }

    // Adds or removes by the session's cache at the moment of the tap; fulfils as soon as the
    // request has been started. Before the content has loaded there is nothing to send: the
    // tap is ignored.
    Promise<None> toggleInWatchlist();

    // The load's own steps.
    void processDataModel(const FeaturePtr& model);
    void updateWatchedAndProgressForIdentifier(const std::optional<std::string>& offeringTkey);

private:
    AssetDetailViewModel(std::shared_ptr<const ItemIdentifier> item, std::shared_ptr<ApplicationContext> context);
    void startLoad();

    std::shared_ptr<const ItemIdentifier> item_;
    std::shared_ptr<ApplicationContext> context_;
    std::shared_ptr<WatchlistViewModel> watchlistModel_;
    Promise<FeaturePtr> promise_;
    FeaturePtr dataModel_;
    std::shared_ptr<VideoAssetViewModel> assetViewModel_;
    platform::Property<std::optional<std::string>> selectedLanguage_;
    platform::Property<bool> inWatchlist_{false};
    platform::Property<MarkerPtr> playbackMarker_;
};

using AssetDetailViewModelPtr = std::shared_ptr<AssetDetailViewModel>;

}  // namespace nqv
