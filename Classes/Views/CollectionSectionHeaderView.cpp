/*
 * Builds the header's single title label from either constructor and constrains it only by its
 * left margin, its bottom margin and a fixed width, so the label's height follows its text.
 */
#include "Classes/Views/CollectionSectionHeaderView.hpp"

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

CollectionSectionHeaderView::CollectionSectionHeaderView() { build(); }

CollectionSectionHeaderView::CollectionSectionHeaderView(const Rect& frame) : CollectionReusableView(frame) { build(); }

void CollectionSectionHeaderView::build() {
    titleLabel_ = makeAutoLayoutView<Label>();
    titleLabel_->setStyleClass(kStyleCollectionTitleLabel);
    // Zero lines lets the title wrap onto as many lines as its fixed width needs.
    titleLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);
    // No top constraint: a longer title grows upward from the bottom margin.
    pinEdgeToSuperviewEdge(*titleLabel_, Edge::Left, NQVLayout::collectionTitleLeftMargin());
    setDimension(*titleLabel_, Dimension::Width, NQVLayout::collectionTitleWidth());
    pinEdgeToSuperviewEdge(*titleLabel_, Edge::Bottom, NQVLayout::collectionTitleBottomMargin());
}

}  // namespace nqv
