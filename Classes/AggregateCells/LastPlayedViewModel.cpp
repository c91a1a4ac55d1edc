/*
 * Builds the last-played entry by asking the context for the user session, then asking the session
 * for its last-played record. The record's asset becomes the entry, and the record's progress is
 * copied onto it.
 */
#include "Classes/AggregateCells/LastPlayedViewModel.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/LastPlayedDataModel.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/Session/QXSession.hpp"

namespace nqv {

std::shared_ptr<LastPlayedViewModel> LastPlayedViewModel::initWithAsset(const std::shared_ptr<const ItemDataModel>& asset,
                                                                        const std::shared_ptr<const ImageList>&) {
    // A missing asset, or one without an item, still gives an entry, with a default identity, so
    // this method returns an object on every path.
    if (!asset || !asset->item()) return std::make_shared<LastPlayedViewModel>(ItemIdentifier());
    auto entry = std::make_shared<LastPlayedViewModel>(*asset->item());
    std::optional<std::string> name;
    // The name comes only from a video asset model; for any other asset it stays empty on both
    // lines.
    if (auto video = std::dynamic_pointer_cast<const VideoAssetDataModel>(asset)) name = video->name();
    if (auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(asset)) {
        entry->setTitle(episode->seriesName());
        entry->setSubtitle(name);
    } else {
        entry->setTitle(name);
        entry->setSubtitle(name);
    }
    return entry;
}

Promise<std::shared_ptr<LastPlayedViewModel>> LastPlayedViewModel::lastPlayedAssetWithContext(
    const std::shared_ptr<ApplicationContext>& context) {
    using Entry = std::shared_ptr<LastPlayedViewModel>;
    // Without a context nobody is asked: the promise resolves at once with a null entry.
    if (!context) return Promise<Entry>::fulfilled(nullptr);
    return context->loadUser().then([](const QXSessionPtr& session) -> Outcome<Entry> {
        if (!session) return Entry();
        return session->loadLastPlayed().then([](const LastPlayedDataModelPtr& record) -> Entry {
            // A missing record still yields an entry, one without identity; progress is copied
            // only from a real record.
            auto entry = initWithAsset(record ? record->asset() : nullptr);
            if (record) entry->setProgress(record->progress());
            return entry;
        });
    });
}

}  // namespace nqv
