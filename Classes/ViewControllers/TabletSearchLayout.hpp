#pragma once
// The flow layout of the tablet search grid: vertical, 256 × 188 tiles, rows 8 points apart, a
// 250-point column kept free at the left of every section, and each section's header moved down
// level with the top of the section's first tile, so the title sits in that column beside it.
// Items stay where the flow layout puts them. Main thread only.

#include <memory>
#include <vector>

#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class TabletSearchLayout : public platform::ui::CollectionViewFlowLayout {
public:
    static constexpr double kItemWidth = 256;
    static constexpr double kItemHeight = 188;
    static constexpr double kLineSpacing = 8;
    static constexpr double kTitleColumnWidth = 250;
    static constexpr double kHeaderHeight = 20;

    TabletSearchLayout();

    std::vector<std::shared_ptr<platform::ui::LayoutAttributes>> layoutAttributesForElementsInRect(const platform::ui::Rect& rect) override;
    std::shared_ptr<platform::ui::LayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, const platform::ui::IndexPath& indexPath) override;

private:
    void moveHeaderBesideFirstItem(platform::ui::LayoutAttributes& header);
};

}  // namespace nqv
