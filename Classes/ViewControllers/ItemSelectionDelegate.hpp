#pragma once
// The interface through which a screen hands its intents upward: opening a chosen item, playing,
// showing the loading overlay while a promise runs, pushing and popping screens, and (optional)
// making the screen of an item. The root view controller implements it for every screen its
// router makes; a container screen implements it for the screens it hosts and passes on what it
// does not handle. Screens hold their delegate weakly. Main thread only.

#include <memory>

#include "Classes/NQVPromise/NQVPromise.hpp"

namespace platform::ui {
class ViewController;
}

namespace nqv {

class ItemIdentifier;
class VideoAssetViewModel;
class VideoMetricsDetails;

using ItemPtr = std::shared_ptr<const ItemIdentifier>;
using ScreenPtr = std::shared_ptr<platform::ui::ViewController>;

class ItemSelectionDelegate {
public:
    virtual ~ItemSelectionDelegate() = default;

    // Plays a playable item, or its preview.
    virtual void playVideo(const ItemPtr& item, bool preview,
                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) = 0;
    // The same for a feature whose asset view model a details screen already holds.
    virtual void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                                   const std::shared_ptr<VideoMetricsDetails>& metricsDetails) = 0;
    // Opens the chosen item, chosen while the viewer looked at `fromItem` (none allowed).
    virtual void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) = 0;
    // Shows the blocking loading overlay until the promise settles.
    virtual void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) = 0;
    // Pushes onto the navigation stack on top; the screen that was on top before.
    virtual ScreenPtr pushViewController(const ScreenPtr& screen) = 0;
    virtual void popToViewController(const ScreenPtr& screen, bool animated) = 0;
    // The screen for an item chosen from `fromItem`, configured but not shown; none when no
    // screen serves the item. Optional: the base answers none.
    virtual ScreenPtr viewControllerForItem(const ItemPtr& /*item*/, const ItemPtr& /*fromItem*/) {
        return nullptr;
    }
};

using ItemSelectionDelegatePtr = std::shared_ptr<ItemSelectionDelegate>;

}  // namespace nqv
