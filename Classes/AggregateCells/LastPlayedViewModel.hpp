#pragma once
// The entry that stands for the signed-in viewer's last played programme, with how much of it was
// watched. Built from the session's last-played record: an episode shows its series name over
// its own name, anything else its name on both lines. An entry without a content key stands for
// "nothing played yet". Made and read on the main queue.

#include <memory>

#include "Classes/AggregateCells/AssetCollectionItemViewModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

class ApplicationContext;

class LastPlayedViewModel : public AssetCollectionItemViewModel {
public:
    using AssetCollectionItemViewModel::AssetCollectionItemViewModel;

    // The entry for an asset; no asset gives an entry without identity, title or images. The
    // images argument is not used: the entry takes the asset item's images.
    static std::shared_ptr<LastPlayedViewModel> initWithAsset(const std::shared_ptr<const ItemDataModel>& asset,
                                                              const std::shared_ptr<const ImageList>& images = nullptr);

    // The current session's last played entry, chained on the caller's queue: none when nobody
    // is signed in (no session is asked), an entry without content key when the session has no
    // record; a failed step rejects with its error.
    static Promise<std::shared_ptr<LastPlayedViewModel>> lastPlayedAssetWithContext(const std::shared_ptr<ApplicationContext>& context);
};

using LastPlayedViewModelPtr = std::shared_ptr<LastPlayedViewModel>;

}  // namespace nqv
