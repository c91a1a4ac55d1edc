#pragma once
// The flow layout of the horizontal asset row: a fling comes to rest with the leading edge of the
// tile whose centre lies nearest the proposed left edge exactly at the left edge (the first of
// equally near tiles; offset 0 when no tile is in view). The vertical offset is kept. Main thread
// only.

#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class NQVSnappedFlowLayout : public platform::ui::CollectionViewFlowLayout {
public:
    platform::ui::Point targetContentOffsetForProposedContentOffset(platform::ui::Point proposed,
                                                                    platform::ui::Point velocity) override;
};

}  // namespace nqv
