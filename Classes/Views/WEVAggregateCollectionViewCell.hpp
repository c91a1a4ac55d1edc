#pragma once
// The tile of every grid and horizontal row: an image across the top (16:9 of the tile's width)
// with a progress bar over its bottom edge, and under it a title of up to two lines with the
// content rating at its right. Bound to an item it makes an AggregateViewModel, shows blanks at
// once and fills itself when the model's load completes, then shows the viewer's resume point.
// It also shows a model already at hand and a ready list entry. Image taps and taps below the
// image go to the tap delegate separately.
//
// Main thread only. The tile owns its subviews, its view model and the handles of the binding's
// loads; the tap delegate is held weakly. A new binding and reuse withdraw the previous binding's
// fill and resume-point request and clear what it showed.

#include <memory>
#include <optional>
#include <string>

#include "Classes/Views/AggregateViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/WEVItemCell.hpp"
#include "Classes/Views/WEVItemCellLoads.hpp"
#include "Classes/Views/WEVProgressView.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

class AssetCollectionItemViewModel;
class ExtraDataModel;
class ItemDataModel;

inline constexpr double kBaseAnimationDuration = 0.2;

class WEVAggregateCollectionViewCell : public platform::ui::CollectionViewCell, public WEVItemCell {
public:
    WEVAggregateCollectionViewCell();
    explicit WEVAggregateCollectionViewCell(const platform::ui::Rect& frame);
    ~WEVAggregateCollectionViewCell() override;

    std::string className() const override { return "WEVAggregateCollectionViewCell"; }
    static std::string reuseIdentifier() { return "WEVAggregateCollectionViewCell"; }

    void setItem(const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ApplicationContext>& context,
                 const std::shared_ptr<const ItemIdentifier>& parent) override;
    void setDataModel(const std::shared_ptr<const ItemDataModel>& model, const std::shared_ptr<ApplicationContext>& context,
                      const std::shared_ptr<const ItemIdentifier>& parent);
    void setExtraDataModel(const std::shared_ptr<const ExtraDataModel>& model, const std::shared_ptr<ApplicationContext>& context);
    // A ready list entry: its title, rating text and image, without a view model or a resume point.
    void configureWithAssetCollectionItemViewModel(const AssetCollectionItemViewModel& entry);
    void populateFromModel(const std::shared_ptr<AggregateViewModel>& model, const std::shared_ptr<ApplicationContext>& context);

    void commonSetupWithItemId(const std::optional<std::string>& urn);
    void showRating(bool show);

    const std::shared_ptr<platform::ui::RemoteImageView>& contentImageView() const { return contentImageView_; }
    const std::shared_ptr<platform::ui::Label>& titleTextView() const { return titleTextView_; }
    const std::shared_ptr<NQVLabel>& ratingsLabel() const { return ratingsLabel_; }
    const std::shared_ptr<WEVProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<AggregateViewModel>& viewModel() const { return viewModel_; }
    bool isRatingHidden() const { return hideRatingsConstraint_ != nullptr; }
    // The watchlist entry's "X"; none until the tile has shown a watchlist entry.
    const std::shared_ptr<platform::ui::Button>& deleteButton() const { return deleteButton_; }

    void updateConstraints() override;
    void prepareForReuse() override;

protected:
    virtual std::shared_ptr<AggregateViewModel> makeViewModel(const std::shared_ptr<const ItemIdentifier>& item,
                                                              const std::shared_ptr<ApplicationContext>& context,
                                                              const std::shared_ptr<const ItemIdentifier>& parent);

private:
    class TapGate;
    void commonInit();
    void tapped(platform::ui::GestureRecognizer& recognizer);
    void showImage(const std::shared_ptr<const ImageList>& images);
    void clearFill();
    void followDeleteFlagOf(const std::shared_ptr<const ItemIdentifier>& item);
    void deleteTapped();

    std::shared_ptr<platform::ui::RemoteImageView> contentImageView_;
    std::shared_ptr<platform::ui::Label> titleTextView_;
    std::shared_ptr<NQVLabel> ratingsLabel_;
    std::shared_ptr<WEVProgressView> progressView_;
    std::shared_ptr<platform::ui::LayoutConstraint> hideRatingsConstraint_;
    std::shared_ptr<AggregateViewModel> viewModel_;
    WEVItemCellLoads loads_;
    bool constraintsConfigured_ = false;
    std::optional<platform::ui::Font> titleFont_;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<TapGate> tapGate_;
    std::shared_ptr<platform::ui::Button> deleteButton_;
    platform::Subscription deleteFlag_;
};

}  // namespace nqv
