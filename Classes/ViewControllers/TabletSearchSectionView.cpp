/*
 * Builds the section header's title label, pins its left edge at the search margin and its top to
 * the header's top, and leaves its size to its content; both constructors run the same build, so
 * every header looks alike.
 */
#include "Classes/ViewControllers/TabletSearchSectionView.hpp"

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

TabletSearchSectionView::TabletSearchSectionView() { build(); }

TabletSearchSectionView::TabletSearchSectionView(const ui::Rect& frame) : ui::CollectionReusableView(frame) { build(); }

void TabletSearchSectionView::build() {
    sectionTitle_ = ui::makeAutoLayoutView<NQVLabel>();
    sectionTitle_->setStyleClass(kStyleNameSearchSectionTitle);
    addSubview(sectionTitle_);
    ui::pinEdgeToSuperviewEdge(*sectionTitle_, ui::Edge::Left, NQVLayout::searchResultsMarginSide());
    ui::pinEdgeToSuperviewEdge(*sectionTitle_, ui::Edge::Top, 0);
}

}  // namespace nqv
