#pragma once
// One entry of the viewer's watchlist (a list entry with the entry's offering key, the
// watchlist's own title and subtitle, and the `showDelete` flag the tablet tile follows), and
// the gateway through which screens reach the signed-in session's watchlist calls. The gateway
// operations use nothing of the instance they are sent to; screens keep an empty one.
//
// Reads (fetch, contains) never ask for a sign-in; writes (add, remove) run the sign-in flow
// first. Main queue only: every promise is registered on the caller's queue.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AggregateCells/AssetCollectionItemViewModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class ItemDataModel;
class QXResponseObject;
class VideoAssetDataModel;

class WatchlistViewModel;
using WatchlistViewModelPtr = std::shared_ptr<WatchlistViewModel>;
using WatchlistRows = std::vector<WatchlistViewModelPtr>;
using WatchlistReply = std::shared_ptr<QXResponseObject>;

enum class WatchlistFetch { UseCache, Force };

class WatchlistViewModel : public AssetCollectionItemViewModel {
public:
    // The gateway: an instance holding no entry.
    WatchlistViewModel();
    // The row of a list entry, without an offering key.
    explicit WatchlistViewModel(const AssetCollectionItemViewModel& entry);
    // The row of a content model; null for a model no row can be made from (a season has no
    // offering key, video or rating).
    static WatchlistViewModelPtr initWithDataModel(const std::shared_ptr<const ItemDataModel>& model);

    const std::optional<std::string>& offeringTKey() const { return offeringTKey_; }
    bool showDelete() const { return showDelete_.value(); }
    void setShowDelete(bool showDelete) { showDelete_.set(showDelete); }
    const platform::Property<bool>& showDeleteProperty() const { return showDelete_; }

    // "SN 3 EP 12" for an episode; "TV-MA • 90 min" for anything else, leaving out a rating or a
    // running time the model lacks.
    static std::string subtitleForDataModel(const ItemDataModel& model, bool isEpisodeRow);
    // The video's duration in whole minutes, halves away from zero; none without a duration.
    static std::optional<long> runningTimeInMinutes(const VideoAssetDataModel& model);

    // ---- gateway ----------------------------------------------------------------------------
    // The rows in the session's order; none when nobody is signed in.
    static Promise<std::optional<WatchlistRows>> fetchWatchlistWithContext(const std::shared_ptr<ApplicationContext>& context,
                                                                          WatchlistFetch fetch);
    Promise<bool> watchlistContains(const std::shared_ptr<const VideoAssetDataModel>& model,
                                    const std::shared_ptr<ApplicationContext>& context) const;
    Promise<WatchlistReply> addToWatchlist(const std::shared_ptr<const VideoAssetDataModel>& model,
                                           const std::shared_ptr<ApplicationContext>& context) const;
    Promise<WatchlistReply> removeFromWatchlist(const std::shared_ptr<const VideoAssetDataModel>& model,
                                                const std::shared_ptr<ApplicationContext>& context) const;
    // One offering key, or several joined by "," without blanks, sent as one value.
    Promise<WatchlistReply> removeFromWatchlistTKey(const std::string& offeringTKeys,
                                                    const std::shared_ptr<ApplicationContext>& context) const;
    // The offering keys a removal reply confirms (it echoes them joined by ","); none when it
    // names none.
    static std::vector<std::string> confirmedKeysOfReply(const WatchlistReply& reply);
    // The offering keys of the rows joined by "," as one removal asks for them (rows without a
    // key are left out).
    static std::string joinedOfferingKeys(const WatchlistRows& rows);
    // The rows a removal reply leaves: only the keys it confirms removed leave, the rest stay.
    static WatchlistRows rowsLeftAfterRemoval(const WatchlistRows& rows, const WatchlistReply& reply);

private:
    std::optional<std::string> offeringTKey_;
    platform::Property<bool> showDelete_{false};
};

}  // namespace nqv
