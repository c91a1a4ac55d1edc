/*
 * Builds watchlist rows and relays watchlist calls to the signed-in session. `initWithDataModel`
 * keeps only video-asset models: it copies the generic list entry, then adds the offering key, the
 * title and a subtitle from `subtitleForDataModel`. Reads go through `loadUser` and treat a
 * missing session as no rows or as false. Writes go through `requireUser` and reject with a
 * cancellation error when that yields no session; a successful add also records a metrics event.
 * The removal helpers join keys into one comma-separated string for a batch delete, then split the
 * reply's echo to work out which rows actually left.
 */
#include "Classes/ViewModels/WatchlistViewModel.hpp"

#include <algorithm>
#include <cmath>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"
#include "Categories/NSError+NQV.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {

WatchlistViewModel::WatchlistViewModel() : AssetCollectionItemViewModel(ItemIdentifier()) {}

WatchlistViewModel::WatchlistViewModel(const AssetCollectionItemViewModel& entry) : AssetCollectionItemViewModel(entry) {}

WatchlistViewModelPtr WatchlistViewModel::initWithDataModel(const std::shared_ptr<const ItemDataModel>& model) {
    // Models that are not video assets are turned away before any generic entry is built.
    auto asset = std::dynamic_pointer_cast<const VideoAssetDataModel>(model);
    if (!asset) return nullptr;
    auto entry = AssetCollectionItemViewModel::initWithItemDataModel(model);
    if (!entry) return nullptr;
    auto row = std::shared_ptr<WatchlistViewModel>(new WatchlistViewModel(*entry));
    row->offeringTKey_ = asset->offeringTkey();
    row->setTitle(asset->name());
    // Whether a row is an episode is decided by the entry's data type string "episode", not by the
    // model's class.
    row->setSubtitle(subtitleForDataModel(*model, row->dataType() == std::optional<std::string>("episode")));
    return row;
}

std::optional<long> WatchlistViewModel::runningTimeInMinutes(const VideoAssetDataModel& model) {
    const auto& video = model.videoAsset();
    if (!video || !video->duration()) return std::nullopt;
    // Single precision on purpose: the minutes shown elsewhere are worked out the same way.
    const float seconds = static_cast<float>(video->duration()->doubleValue());
    // For example, 5430 seconds is 90.5 minutes, which `lround` rounds away from zero to 91.
    return std::lround(seconds / 60.0f);
}

std::string WatchlistViewModel::subtitleForDataModel(const ItemDataModel& model, bool isEpisodeRow) {
    if (isEpisodeRow) {
        const auto* episode = dynamic_cast<const EpisodeDataModel*>(&model);
        // A model that is not an `EpisodeDataModel` shows season 0 and episode 0.
        const std::int64_t season = episode ? static_cast<std::int64_t>(episode->seasonNumber()) : 0;
        const std::int64_t number = episode ? static_cast<std::int64_t>(episode->episodeNumber()) : 0;
        return platform::formatText(platform::localizedString("SN %zu EP %zu"), {season, number});
    }
    const auto* asset = dynamic_cast<const VideoAssetDataModel*>(&model);
    std::optional<std::string> rating;
    std::optional<long> minutes;
    if (asset) {
        if (asset->rating() && asset->rating()->ratingDisplay() && !asset->rating()->ratingDisplay()->empty()) {
            rating = asset->rating()->ratingDisplay();
        }
        minutes = runningTimeInMinutes(*asset);
    }
    // A part the reply left out is left out of the text rather than shown as a blank.
    if (rating && minutes) {
        return platform::formatText(platform::localizedString("%@ • %@ min"), {*rating, std::to_string(*minutes)});
    }
    if (minutes) return platform::formatText(platform::localizedString("%@ min"), {std::to_string(*minutes)});
    // With a rating only, the rating is returned alone. With neither part, the result is an empty
    // string.
    return rating.value_or("");
}

Promise<std::optional<WatchlistRows>> WatchlistViewModel::fetchWatchlistWithContext(
    const std::shared_ptr<ApplicationContext>& context, WatchlistFetch fetch) {
    using Rows = std::optional<WatchlistRows>;
    const auto load = fetch == WatchlistFetch::Force ? WatchlistLoad::Force : WatchlistLoad::UseCache;
    // The chain runs device session, then user, then the session's watchlist load, passing the
    // device session along. With no session the result is `nullopt`, which is kept distinct from a
    // signed-in viewer's empty list.
    return context->deviceSession().then([context, load](const QXDeviceSessionPtr& deviceSession) -> Promise<Rows> {
        return context->loadUser().then([deviceSession, load](const QXSessionPtr& session) -> Promise<Rows> {
            if (!session) return Promise<Rows>::fulfilled(std::nullopt);
            return session->loadWatchlistWithDeviceSession(deviceSession, load)
                .then([](const WatchlistItems& items) -> Rows {
                    WatchlistRows rows;
                    for (const auto& item : items) {
                        // Items that give no row, such as non-video models, are left out.
                        if (auto row = initWithDataModel(item)) rows.push_back(std::move(row));
                    }
                    return rows;
                });
        });
    });
}

Promise<bool> WatchlistViewModel::watchlistContains(const std::shared_ptr<const VideoAssetDataModel>& model,
                                                    const std::shared_ptr<ApplicationContext>& context) const {
    return context->loadUser().then([model](const QXSessionPtr& session) -> bool {
        // False when there is no session or no model; otherwise the session's own answer.
        return session && model && session->assetInWatchList(*model);
    });
}

Promise<WatchlistReply> WatchlistViewModel::addToWatchlist(const std::shared_ptr<const VideoAssetDataModel>& model,
                                                           const std::shared_ptr<ApplicationContext>& context) const {
    // The metrics recorder is held weakly. The event is recorded only after the add succeeds, with
    // the model's offering key, and is skipped if the recorder is gone.
    std::weak_ptr<NQVMetrics> metrics = context->metrics();
    return context->requireUser().then([model, metrics](const QXSessionPtr& session) -> Promise<WatchlistReply> {
        if (!session) return Promise<WatchlistReply>::rejected(nqvErrorCanceled());
        return session->addToWatchlist(model).then([model, metrics](const WatchlistReply& reply) -> WatchlistReply {
            if (auto recorder = metrics.lock()) recorder->addedToWatchListAssetId(model->offeringTkey());
            return reply;
        });
    });
}

Promise<WatchlistReply> WatchlistViewModel::removeFromWatchlist(const std::shared_ptr<const VideoAssetDataModel>& model,
                                                                const std::shared_ptr<ApplicationContext>& context) const {
    return context->requireUser().then(
        [model](const QXSessionPtr& session) -> Promise<WatchlistReply> {
            if (!session) return Promise<WatchlistReply>::rejected(nqvErrorCanceled());
            // Unlike an add, a removal records no metrics event.
            return session->deleteFromWatchlist(model);
        });
}

Promise<WatchlistReply> WatchlistViewModel::removeFromWatchlistTKey(const std::string& offeringTKeys,
                                                                    const std::shared_ptr<ApplicationContext>& context) const {
    return context->requireUser().then([offeringTKeys](const QXSessionPtr& session) -> Promise<WatchlistReply> {
        if (!session) return Promise<WatchlistReply>::rejected(nqvErrorCanceled());
        // The key string is passed on unchanged as one value.
        return session->deleteFromWatchlistTKey(offeringTKeys);
    });
}

std::string WatchlistViewModel::joinedOfferingKeys(const WatchlistRows& rows) {
    std::string keys;
    for (const auto& row : rows) {
        if (!row || !row->offeringTKey()) continue;
        // A separator goes only between keys. Rows "a", (no key), "b" give "a,b", and no keyed
        // rows give an empty string.
        if (!keys.empty()) keys += ",";
        keys += *row->offeringTKey();
    }
    return keys;
}

WatchlistRows WatchlistViewModel::rowsLeftAfterRemoval(const WatchlistRows& rows, const WatchlistReply& reply) {
    const auto confirmed = confirmedKeysOfReply(reply);
    WatchlistRows remaining;
    for (const auto& row : rows) {
        // A row leaves only if its key is among the confirmed keys. Null rows and rows without a
        // key always stay, the order is kept, and a reply that confirms nothing keeps every row.
        const bool removed = row && row->offeringTKey() &&
                             std::find(confirmed.begin(), confirmed.end(), *row->offeringTKey()) != confirmed.end();
        if (!removed) remaining.push_back(row);
    }
    return remaining;
}

std::vector<std::string> WatchlistViewModel::confirmedKeysOfReply(const WatchlistReply& reply) {
    std::optional<std::string> echoed;
    if (auto tray = std::dynamic_pointer_cast<QXTrayItemResponse>(reply)) echoed = tray->offeringTkey;
    // Both casts are tried, and if both match, the asset echo overwrites the tray echo. A reply of
    // neither type confirms no keys.
    if (auto asset = std::dynamic_pointer_cast<QXAssetResponse>(reply)) echoed = asset->offeringTkey;
    std::vector<std::string> keys;
    if (!echoed) return keys;
    std::size_t start = 0;
    // Splits on commas and skips empty pieces. "a,b" gives "a" then "b", after which `start` is 4,
    // past the size of 3, so the loop ends. "a,,b," also gives "a" and "b", and an empty echo
    // gives no keys.
    while (start <= echoed->size()) {
        auto comma = echoed->find(',', start);
        if (comma == std::string::npos) comma = echoed->size();
        if (comma > start) keys.push_back(echoed->substr(start, comma - start));
        start = comma + 1;
    }
    return keys;
}

}  // namespace nqv
