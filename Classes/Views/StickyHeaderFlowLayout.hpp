#pragma once
// A vertical flow layout whose section headers stay at the top of the visible area while their
// section scrolls under them, and are pushed up by the end of their section. Headers lie above
// the cells. A header's place is worked out from the offset whenever it is asked for, so the
// headers follow the scroll without the layout being prepared again. Main thread only.

#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class StickyHeaderFlowLayout : public platform::ui::CollectionViewFlowLayout {
public:
    static constexpr long kHeaderZIndex = 1024;

    std::vector<std::shared_ptr<platform::ui::LayoutAttributes>> layoutAttributesForElementsInRect(
        const platform::ui::Rect& rect) override;
    std::shared_ptr<platform::ui::LayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, const platform::ui::IndexPath& indexPath) override;
};

}  // namespace nqv
