/*
 * Both helpers read the asset's size and tie one of the view's own dimensions to the other by the
 * asset's ratio.
 */
#include "Classes/Views/UIView+ImageAsset.hpp"

#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using platform::ui::Dimension;

std::shared_ptr<platform::ui::LayoutConstraint> autoHeightBasedAspectRatioForAsset(
    platform::ui::View& view, const std::shared_ptr<const ImageAsset>& asset, platform::ui::LayoutRelation relation) {
    if (!asset) return nullptr;
    platform::ui::Size size = asset->size();
    // A 1600 by 900 asset gives width = height × 1.78; the width-based form below gives height =
    // width × 0.5625.
    return platform::ui::matchDimension(view, Dimension::Width, Dimension::Height, view, 0, size.width / size.height,
                                        relation);
}

std::shared_ptr<platform::ui::LayoutConstraint> autoWidthBasedAspectRatioForAsset(
    platform::ui::View& view, const std::shared_ptr<const ImageAsset>& asset, platform::ui::LayoutRelation relation) {
    if (!asset) return nullptr;
    platform::ui::Size size = asset->size();
    return platform::ui::matchDimension(view, Dimension::Height, Dimension::Width, view, 0, size.height / size.width,
                                        relation);
}

}  // namespace nqv
