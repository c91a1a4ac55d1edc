#pragma once
// The top half of the tablet home: a paging strip with one featured entry per page, full width and
// 9/16 as high, and a page control over its bottom edge. A page shows the entry's image with its
// title and rating over the lower left corner. An image tap plays a playable entry (play location
// carousel, page path ending in "Featured") and opens any other; a tap in the bottom fifth opens
// the entry. The home sets the entries; every change reloads the strip and the dots.
//
// Main thread only. The carousel owns its collection view, page control and entries; the delegate
// is held weakly, and its own observation of the entries holds it weakly.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"
#include "Platform/UIKit/PageControl.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

class ImageList;

using AggregateViewModels = std::vector<std::shared_ptr<AggregateViewModel>>;

// One page of the home carousel.
class TabletWelcomeCarouselCell : public platform::ui::CollectionViewCell {
public:
    TabletWelcomeCarouselCell();
    explicit TabletWelcomeCarouselCell(const platform::ui::Rect& frame);
    std::string className() const override { return "TabletWelcomeCarouselCell"; }
    static std::string reuseIdentifier() { return "TabletWelcomeCarouselCell"; }

    const std::shared_ptr<platform::ui::RemoteImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<NQVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<NQVLabel>& subTitleLabel() const { return subTitleLabel_; }
    std::shared_ptr<WEVItemCellTapDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WEVItemCellTapDelegate>& delegate) { delegate_ = delegate; }

    void prepareForReuse() override;

private:
    void commonInit();
    void tapped(platform::ui::GestureRecognizer& recognizer);

    std::shared_ptr<platform::ui::RemoteImageView> imageView_;
    std::shared_ptr<NQVLabel> titleLabel_;
    std::shared_ptr<NQVLabel> subTitleLabel_;
    std::weak_ptr<WEVItemCellTapDelegate> delegate_;
};

class TabletWelcomeCarouselViewController : public platform::ui::ViewController,
                                            public platform::ui::CollectionViewDataSource,
                                            public platform::ui::CollectionViewDelegateFlowLayout,
                                            public WEVItemCellTapDelegate {
public:
    static constexpr const char* kPageMetricsTitle = "Featured";
    static constexpr const char* kImageType = "DETAILS";

    std::string className() const override { return "TabletWelcomeCarouselViewController"; }
    void viewDidLoad() override;

    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const ItemPtr& parentItem() const { return parentItem_; }
    void setParentItem(ItemPtr parentItem) { parentItem_ = std::move(parentItem); }
    const std::optional<AggregateViewModels>& viewModels() const { return viewModels_.value(); }
    void setViewModels(std::optional<AggregateViewModels> viewModels) { viewModels_.set(std::move(viewModels)); }

    // The parent's page path (when it is a base screen), then "Featured".
    PagePathParts metricsPathItems() const;
    static std::optional<std::string> findUrlFromImages(const std::shared_ptr<const ImageList>& images, double desiredHeight);
    void onChangePage();

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<platform::ui::PageControl>& pageControl() const { return pageControl_; }

    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& view,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::optional<platform::ui::Size> sizeForItemAtIndexPath(platform::ui::CollectionView&, platform::ui::CollectionViewLayout&,
                                                             const platform::ui::IndexPath&) override;
    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

private:
    std::shared_ptr<AggregateViewModel> entryForCell(platform::ui::View& cell) const;

    std::weak_ptr<ItemSelectionDelegate> delegate_;
    ItemPtr parentItem_;
    platform::Property<std::optional<AggregateViewModels>> viewModels_{std::nullopt};
    std::shared_ptr<platform::ui::PageControl> pageControl_;
    std::shared_ptr<platform::ui::CollectionView> collectionView_;
    platform::Subscription viewModelsObservation_;
};

}  // namespace nqv
