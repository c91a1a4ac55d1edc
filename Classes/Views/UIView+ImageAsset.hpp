#pragma once
// Constraints that hold a view to an image asset's proportions. Each turns off the view's
// autoresizing-mask constraints, installs one constraint between two dimensions of the view
// itself (constant 0, required) and returns it; a missing asset installs nothing and returns
// null. Callers that change asset keep the returned constraint and remove it before making the
// next one. Main thread only.

#include <memory>

#include "Classes/DataModels/ImageAsset.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"

namespace nqv {

// width relation height × (asset width / asset height).
std::shared_ptr<platform::ui::LayoutConstraint> autoHeightBasedAspectRatioForAsset(
    platform::ui::View& view, const std::shared_ptr<const ImageAsset>& asset,
    platform::ui::LayoutRelation relation = platform::ui::LayoutRelation::Equal);

// height relation width × (asset height / asset width).
std::shared_ptr<platform::ui::LayoutConstraint> autoWidthBasedAspectRatioForAsset(
    platform::ui::View& view, const std::shared_ptr<const ImageAsset>& asset,
    platform::ui::LayoutRelation relation = platform::ui::LayoutRelation::Equal);

}  // namespace nqv
