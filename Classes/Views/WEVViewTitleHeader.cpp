/*
 * Builds the header's content when a title is set: a new wrapping label pinned to all four edges.
 * With unlimited lines and all edges pinned, the header takes the wrapped label's height.
 */
#include "Classes/Views/WEVViewTitleHeader.hpp"

#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

void WEVViewTitleHeader::setTitle(std::string title) {
    title_ = std::move(title);
    titleView_ = makeAutoLayoutView<NQVLabel>();
    titleView_->setLabelType(11);
    titleView_->setLineBreakMode(LineBreakMode::WordWrap);
    titleView_->setNumberOfLines(0);
    titleView_->setText(title_);
    addSubview(titleView_);
    pinEdgeToSuperviewEdge(*titleView_, Edge::Bottom);
    pinEdgeToSuperviewEdge(*titleView_, Edge::Left);
    pinEdgeToSuperviewEdge(*titleView_, Edge::Right);
    pinEdgeToSuperviewEdge(*titleView_, Edge::Top);
    setNeedsUpdateConstraints();
}

}  // namespace nqv
