#pragma once
// A selection delegate that records what a screen asked to play or open, for tests of screens
// that hand taps on to their delegate.

#include <memory>
#include <utility>
#include <vector>

#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"

namespace nqv::testing {

class RecordingSelection : public ItemSelectionDelegate {
public:
    void playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& details) override {
        played.push_back(item);
        lastPreview = preview;
        lastDetails = details;
    }
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override { opened.emplace_back(item, fromItem); }
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr&) override { ++indicators; }
    ScreenPtr pushViewController(const ScreenPtr&) override { return nullptr; }
    void popToViewController(const ScreenPtr&, bool) override {}

    std::vector<ItemPtr> played;
    bool lastPreview = true;
    std::shared_ptr<VideoMetricsDetails> lastDetails;
    // Each opened item with the item it was opened from.
    std::vector<std::pair<ItemPtr, ItemPtr>> opened;
    int indicators = 0;
};

}  // namespace nqv::testing
