#pragma once
// The lower half of the tablet home: a detail panel one entry wide on the left and, right of it, a
// strip of 16:9 images (one per entry, then three blank cells so the last entry can reach the left
// edge) that comes to rest with an entry at its left edge. The panel names the entry under the
// probe point (a quarter of a cell in from the strip's left edge): "CONTINUE WATCHING" for the
// last-played entry, "FEATURED" otherwise, with the entry's title and rating. The panel dims while
// the strip glides fast and follows the cell the strip comes to rest on, however it was moved. The
// last-played entry shows its progress under its image. Tapping an image or the panel opens the
// entry; a blank cell opens nothing.
//
// Main thread only. The slider owns its collection view, panel and entries; the delegate is held
// weakly, and its own observation of the entries holds it weakly.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/AggregateCells/LastPlayedViewModel.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/TabletWelcomeFeaturedLayout.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Classes/Views/WEVProgressView.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class ImageList;

// One entry of the slider: a featured entry's view model, or the last-played entry.
struct FeaturedSliderEntry {
    std::shared_ptr<AggregateViewModel> featured;
    LastPlayedViewModelPtr lastPlayed;

    // The item a selection hands on: the featured model's item, or the last-played entry itself.
    ItemPtr item() const;
    std::shared_ptr<const ImageList> images() const;
    bool operator==(const FeaturedSliderEntry&) const = default;
};
using FeaturedSliderEntries = std::vector<FeaturedSliderEntry>;

class TabletFeatureSliderCell : public platform::ui::CollectionViewCell {
public:
    TabletFeatureSliderCell();
    explicit TabletFeatureSliderCell(const platform::ui::Rect& frame);
    std::string className() const override { return "TabletFeatureSliderCell"; }
    static std::string reuseIdentifier() { return "TabletFeatureSliderCell"; }

    const std::shared_ptr<platform::ui::RemoteImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<WEVProgressView>& progress() const { return progress_; }
    void prepareForReuse() override;

private:
    void commonInit();
    std::shared_ptr<platform::ui::RemoteImageView> imageView_;
    std::shared_ptr<WEVProgressView> progress_;
};

class TabletWelcomeFeaturedSliderViewController : public platform::ui::ViewController,
                                                  public platform::ui::CollectionViewDataSource,
                                                  public platform::ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kImageType = "DETAILS";
    static constexpr long kBlankCells = 3;
    static constexpr double kGlideDistance = 20;
    static constexpr double kFadeDuration = 0.2;

    std::string className() const override { return "TabletWelcomeFeaturedSliderViewController"; }
    void viewDidLoad() override;

    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const ItemPtr& parentItem() const { return parentItem_; }
    void setParentItem(ItemPtr parentItem) { parentItem_ = std::move(parentItem); }
    const std::optional<FeaturedSliderEntries>& viewModels() const { return viewModels_.value(); }
    void setViewModels(std::optional<FeaturedSliderEntries> viewModels) { viewModels_.set(std::move(viewModels)); }

    void updateFeatureAssetDetails();
    void updateFeatureAssetDeatilsWithModel(const std::optional<FeaturedSliderEntry>& entry);
    void fadeOutFeatureAssetDetails();
    std::optional<platform::ui::IndexPath> indexPathForAssetToShowDetailsFor();
    void detailTapped();
    static std::optional<std::string> findUrlFromImages(const std::shared_ptr<const ImageList>& images, double desiredHeight);

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<TabletWelcomeFeaturedLayout>& layout() const { return layout_; }
    const std::shared_ptr<platform::ui::View>& highlightedAssetDetail() const { return highlightedAssetDetail_; }
    const std::shared_ptr<platform::ui::Label>& detailTypeLabel() const { return detailTypeLabel_; }
    const std::shared_ptr<platform::ui::Label>& detailTitleLabel() const { return detailTitleLabel_; }
    const std::shared_ptr<platform::ui::Label>& detailSubtitleLabel() const { return detailSubtitleLabel_; }
    const std::optional<platform::ui::IndexPath>& indexPathOfDisplayedFeaturedDetails() const { return displayedIndexPath_; }

    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& view,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::optional<platform::ui::Size> sizeForItemAtIndexPath(platform::ui::CollectionView& view, platform::ui::CollectionViewLayout&,
                                                             const platform::ui::IndexPath&) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView&, const platform::ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ui::ScrollView&) override { panningFeaturedSlider_ = true; }
    void scrollViewWillEndDragging(platform::ui::ScrollView&, platform::ui::Point, platform::ui::Point&) override {
        panningFeaturedSlider_ = false;
    }
    void scrollViewDidEndDecelerating(platform::ui::ScrollView&) override;

private:
    std::optional<FeaturedSliderEntry> entryAt(long row) const;
    double cellWidth() const;

    std::weak_ptr<ItemSelectionDelegate> delegate_;
    ItemPtr parentItem_;
    platform::Property<std::optional<FeaturedSliderEntries>> viewModels_{std::nullopt};
    std::shared_ptr<TabletWelcomeFeaturedLayout> layout_;
    std::shared_ptr<platform::ui::CollectionView> collectionView_;
    platform::ui::Point featuredSliderLastOffset_{};
    std::optional<platform::ui::IndexPath> displayedIndexPath_;
    bool panningFeaturedSlider_ = false;
    std::shared_ptr<platform::ui::View> highlightedAssetDetail_;
    std::shared_ptr<platform::ui::Label> detailTypeLabel_;
    std::shared_ptr<platform::ui::Label> detailTitleLabel_;
    std::shared_ptr<platform::ui::Label> detailSubtitleLabel_;
    platform::Subscription viewModelsObservation_;
};

}  // namespace nqv
