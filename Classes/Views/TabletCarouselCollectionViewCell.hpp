#pragma once
// One slide of the tablet carousel: an image filling the slide with the title and a rating line
// stacked upward from the bottom margin over it. The carousel's layout hands it the fades of its
// attributes (image alpha, text alpha). Each layout pass asks for the image asset that fits the
// image view's size in pixels. A tap in the upper four fifths is an image tap, in the bottom fifth
// a metadata tap, both told to the tap delegate (held weakly); without one taps do nothing.
// Main thread only.

#include <memory>
#include <string>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

inline constexpr const char* kStyleNameLargeSlideTitleLabel = "largeSlideTitleLabel";
inline constexpr const char* kStyleNameLargeSlideSubTitleLabel = "largeSlideSubTitleLabel";

class TabletCarouselCollectionViewCell : public platform::ui::CollectionViewCell {
public:
    TabletCarouselCollectionViewCell();
    explicit TabletCarouselCollectionViewCell(const platform::ui::Rect& frame);

    std::string className() const override { return "TabletCarouselCollectionViewCell"; }
    static std::string reuseIdentifier() { return "TabletCarouselCollectionViewCell"; }

    const std::shared_ptr<AggregateViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<AggregateViewModel> viewModel);
    // Asks for the image of the view model's list that fits the image view's pixel size.
    void updateImage();

    std::shared_ptr<WEVItemCellTapDelegate> tapDelegate() const { return tapDelegate_.lock(); }
    void setTapDelegate(const std::shared_ptr<WEVItemCellTapDelegate>& delegate) { tapDelegate_ = delegate; }

    const std::shared_ptr<platform::ui::RemoteImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::Label>& metaLabel() const { return metaLabel_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& imageAspectConstraint() const { return imageAspectConstraint_; }
    const std::shared_ptr<const ImageList>& images() const { return images_; }

    void layoutSubviews() override;
    void applyLayoutAttributes(const platform::ui::LayoutAttributes& attributes) override;
    void prepareForReuse() override;

private:
    void commonInit();
    void tapped(platform::ui::GestureRecognizer& recognizer);

    std::shared_ptr<AggregateViewModel> viewModel_;
    std::weak_ptr<WEVItemCellTapDelegate> tapDelegate_;
    std::shared_ptr<platform::ui::RemoteImageView> imageView_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::Label> metaLabel_;
    std::shared_ptr<platform::ui::LayoutConstraint> imageAspectConstraint_;
    std::shared_ptr<const ImageList> images_;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapRecognizer_;
};

}  // namespace nqv
