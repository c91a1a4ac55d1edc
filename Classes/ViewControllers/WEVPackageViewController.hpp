#pragma once
// The phone screen of one package: the package's name as a title over the table of its entries.
// Setting the item loads the package's name and records a collection page view once it is known.
// The screen is the table's delegate and passes every request on to its own delegate, adding its
// page path to play requests that carry none. A title that arrives before the view exists is shown
// when the view is made.
//
// Main thread only. The screen owns the table presenter (a child screen) and the title label; the
// title loads hold it weakly and are not withdrawn; its delegate is held weakly.

#include <memory>
#include <optional>
#include <string>

#include "Classes/ViewControllers/WEVAssetTableViewDelegate.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"

namespace nqv {

class WEVPackageViewController : public WEVMenuItemViewController, public ItemSelectionDelegate {
public:
    std::string className() const override { return "WEVPackageViewController"; }

    void viewDidLoad() override;
    void setItem(ItemPtr item) override;
    void addHeaderWithTitle(const std::string& title);

    const std::shared_ptr<WEVAssetTableViewDelegate>& assetsDelegate() const { return assetsDelegate_; }
    const std::shared_ptr<NQVLabel>& packageTitle() const { return packageTitle_; }

    void playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override;
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) override;
    ScreenPtr pushViewController(const ScreenPtr& screen) override;
    void popToViewController(const ScreenPtr& screen, bool animated) override;
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) override;

private:
    std::shared_ptr<VideoMetricsDetails> detailsWithPagePath(const std::shared_ptr<VideoMetricsDetails>& details) const;

    std::shared_ptr<WEVAssetTableViewDelegate> assetsDelegate_;
    std::shared_ptr<NQVLabel> packageTitle_;
    std::optional<std::string> pendingTitle_;
};

}  // namespace nqv
