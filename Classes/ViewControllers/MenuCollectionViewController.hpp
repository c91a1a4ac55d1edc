#pragma once
// A navigation-menu entry of view type "collection" as a titled group: a header with the entry's
// title over the asset-group presenter its view parameters choose. Horizontal (the default): one
// row of tiles sized from the entry's "cell" image kind (its listed size plus 44 points for the
// text, 320 x 244 when the kind is not known), and the screen is as high as the header plus one
// tile. Vertical: a list, which with "grow" is as high as its content plus 16 points. The view
// lays out by constraints so that the sub-menu stack can stack it.
//
// Main thread only. The screen owns the presenter (a child screen), the header and the
// content-size observation.

#include <memory>

#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"

namespace nqv {

class WEVAssetGroupDisplayProtocol;

class MenuCollectionViewController : public WEVMenuItemViewController {
public:
    static constexpr double kCellWidth = 320;
    static constexpr double kCellHeight = 244;

    std::string className() const override { return "MenuCollectionViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setContext(std::shared_ptr<ApplicationContext> context) override;

    void configureCellSizesFromItem(const ItemPtr& item);
    double itemWidth() const { return itemWidth_; }
    double itemHeight() const { return itemHeight_; }
    const std::shared_ptr<NQVLabel>& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<WEVViewController>& assetsDelegate() const { return assetsDelegate_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& growConstraint() const { return growConstraint_; }

private:
    bool isVertical() const;
    WEVAssetGroupDisplayProtocol* presenter() const;

    std::shared_ptr<NQVLabel> headerLabel_;
    std::shared_ptr<WEVViewController> assetsDelegate_;
    double itemWidth_ = kCellWidth;
    double itemHeight_ = kCellHeight;
    std::shared_ptr<platform::ui::LayoutConstraint> growConstraint_;
    platform::Subscription contentSizeObservation_;
};

}  // namespace nqv
