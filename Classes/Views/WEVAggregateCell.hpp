#pragma once
// The table row of one catalogue item: the item's image across the row with a resume bar along
// its bottom edge, and under it a two-font title, a rating badge at the title's right and a
// subtitle line. Each binding makes an AggregateViewModel for the item, shows placeholders at
// once, sizes the image by the kind's template image and fills the row when the model's load
// completes. A binding without a context (the cell size manager's) requests nothing.
//
// Main thread only. The cell owns its subviews, its view model and the handles of the binding's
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
#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/TextView.hpp"

namespace nqv {

class ItemDataModel;
class ExtraDataModel;

inline constexpr const char* kStyleNameAggregateCellTitleTextView = "aggregateCellTitleTextView";
inline constexpr const char* kStyleNameAggregateCellRating = "aggregateCellRating";

class WEVAggregateCell : public platform::ui::TableViewCell, public WEVItemCell {
public:
    WEVAggregateCell();
    ~WEVAggregateCell() override;

    std::string className() const override { return "WEVAggregateCell"; }
    static std::string reuseIdentifier() { return "WEVAggregateCell"; }

    void setItem(const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ApplicationContext>& context,
                 const std::shared_ptr<const ItemIdentifier>& parent) override;
    // Binds to the model's item as a template, hands it the model and fills at once.
    void setDataModel(const std::shared_ptr<const ItemDataModel>& model, const std::shared_ptr<ApplicationContext>& context,
                      const std::shared_ptr<const ItemIdentifier>& parent);
    void setExtraDataModel(const std::shared_ptr<const ExtraDataModel>& model, const std::shared_ptr<ApplicationContext>& context);
    void populateFromModel(const std::shared_ptr<AggregateViewModel>& model, const std::shared_ptr<ApplicationContext>& context);

    void showRating(bool show);
    void showSubtitle(bool show);
    void commonSetupWithItemId(const std::optional<std::string>& urn);
    void constrainAspectRatioUsingTemplateImage(const std::shared_ptr<const ImageAsset>& asset);

    const std::shared_ptr<platform::ui::RemoteImageView>& contentImageView() const { return contentImageView_; }
    const std::shared_ptr<platform::ui::TextView>& titleTextView() const { return titleTextView_; }
    const std::shared_ptr<NQVLabel>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<NQVLabel>& ratingsLabel() const { return ratingsLabel_; }
    const std::shared_ptr<NQVLabel>& identifierLabel() const { return identifierLabel_; }
    const std::shared_ptr<WEVProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<AggregateViewModel>& viewModel() const { return viewModel_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& imageAspectConstraint() const { return imageAspectConstraint_; }
    bool isRatingHidden() const { return hideRatingsConstraint_ && hideRatingsConstraint_->isActive(); }

    void updateConstraints() override;
    void prepareForReuse() override;

protected:
    // The view model a binding makes; subclasses answer their own kind.
    virtual std::shared_ptr<AggregateViewModel> makeViewModel(const std::shared_ptr<const ItemIdentifier>& item,
                                                              const std::shared_ptr<ApplicationContext>& context,
                                                              const std::shared_ptr<const ItemIdentifier>& parent);
    // Yes lets the list's ground show through the row, as its light texts expect.
    virtual void shouldBeTransparent(bool transparent);

private:
    class TapGate;
    void tapped(platform::ui::GestureRecognizer& recognizer);
    void clearFill();

    std::shared_ptr<platform::ui::RemoteImageView> contentImageView_;
    std::shared_ptr<platform::ui::TextView> titleTextView_;
    std::shared_ptr<NQVLabel> subTitleLabel_;
    std::shared_ptr<NQVLabel> ratingsLabel_;
    std::shared_ptr<NQVLabel> identifierLabel_;
    std::shared_ptr<WEVProgressView> progressView_;
    std::shared_ptr<platform::ui::LayoutConstraint> imageAspectConstraint_;
    std::shared_ptr<platform::ui::LayoutConstraint> hideRatingsConstraint_;
    std::shared_ptr<platform::ui::LayoutConstraint> hideSubtitleConstraint_;
    std::shared_ptr<AggregateViewModel> viewModel_;
    WEVItemCellLoads loads_;
    bool constraintsConfigured_ = false;
    std::optional<platform::ui::Font> titleFont_;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<TapGate> tapGate_;
};

}  // namespace nqv
