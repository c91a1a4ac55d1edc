#pragma once
// One slide of the slideshow: the slide's image filling the screen (aspect-fit) with its two-font
// title and its rating over the lower left corner. A tap on the image plays a playable item; any
// other tap (the bottom fifth, or an item that does not play) opens the item from the slideshow's
// menu entry. The view is built once from the view model, which must be set before the view loads.
//
// Main thread only. The screen owns its views and its view model; the delegate (the slideshow) is
// held weakly.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"

namespace nqv {

class WEVSlideViewController : public WEVViewController {
public:
    static constexpr const char* kImageType = "DETAILS";
    static constexpr const char* kPageMetricsTitle = "Featured";

    std::string className() const override { return "WEVSlideViewController"; }

    const std::shared_ptr<WEVSlideViewModel>& viewModel() const { return viewModel_; }
    // Stores the model and its images; a view already built is not redrawn.
    void setViewModel(std::shared_ptr<WEVSlideViewModel> viewModel);
    const std::shared_ptr<const ImageList>& images() const { return images_; }

    // The "DETAILS" image nearest the height, else the image of any kind nearest it.
    static std::optional<std::string> findUrlFromImages(const std::shared_ptr<const ImageList>& images, double desiredHeight);

    void viewDidLoad() override;
    void tappedOn(platform::ui::GestureRecognizer& recognizer);
    std::optional<PagePathParts> metricsPathItems() const override { return PagePathParts{kPageMetricsTitle}; }

    const std::shared_ptr<platform::ui::RemoteImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<NQVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<NQVLabel>& metaLabel() const { return metaLabel_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& imageAspectConstraint() const { return imageAspectConstraint_; }

private:
    std::shared_ptr<WEVSlideViewModel> viewModel_;
    std::shared_ptr<const ImageList> images_;
    std::shared_ptr<platform::ui::RemoteImageView> imageView_;
    std::shared_ptr<NQVLabel> titleLabel_;
    std::shared_ptr<NQVLabel> metaLabel_;
    std::shared_ptr<platform::ui::LayoutConstraint> imageAspectConstraint_;
};

}  // namespace nqv
