#pragma once
// One entry of the viewer's watchlist: a list entry with the delete-mode flag the tablet watchlist
// sets on all its entries at once. Tiles that show the entry follow the flag with their delete
// button. Main thread only.
//
// FIXME: the watchlist's own operations (fetch, remove, clear) come with the watchlist screens.

#include <memory>

#include "Classes/AggregateCells/AssetCollectionItemViewModel.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class WatchlistViewModel : public AssetCollectionItemViewModel {
public:
    using AssetCollectionItemViewModel::AssetCollectionItemViewModel;

    // YES while the watchlist is in its delete mode. The flag is not part of the entry's identity,
    // so it may change on an entry that lists hold as const.
    const platform::Property<bool>& showDelete() const { return showDelete_; }
    void setShowDelete(bool show) const { showDelete_.set(show); }

private:
    mutable platform::Property<bool> showDelete_{false};
};

}  // namespace nqv
