/*
 * Lays out one tablet credits block once the view has appeared. credits() only stores data, and
 * buildContent builds a fixed-height header and the credit views in two half-width columns. It
 * then pins the block's bottom to the last left-column view, so the block's height follows the
 * left column.
 */
#include "Classes/Details/WEVTabletCreditsViewController.hpp"

#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

void WEVTabletCreditsViewController::credits(const Credits& credits, const std::string& title) {
    credits_ = credits;
    headerTitle_ = title;
}

void WEVTabletCreditsViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    buildContent();
}

void WEVTabletCreditsViewController::buildContent() {
    // The page needs the content once; later appearances keep it.
    if (headerLabel_) return;
    auto& block = *view();
    headerLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    headerLabel_->setStyleClass("creditSectionTitleLabel");
    headerLabel_->setText(headerTitle_);
    block.addSubview(headerLabel_);
    ui::pinEdgeToSuperviewEdge(*headerLabel_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*headerLabel_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*headerLabel_, ui::Edge::Right, 0);
    ui::setDimension(*headerLabel_, ui::Dimension::Height, kHeaderHeight);

    // The left column chains down from the header; at index split the chain restarts under the
    // header, left-aligned to the first credit's right edge. With 5 credits split is 3, so indices
    // 0–2 go left and 3–4 go right, and the block is 40 + 3 × 24 = 112 high. With no credits
    // nothing pins the bottom.
    const std::size_t split = leftColumnCount(credits_.size());
    ui::View* above = headerLabel_.get();
    for (std::size_t position = 0; position < credits_.size(); ++position) {
        if (position == split) above = headerLabel_.get();
        auto creditView = ui::makeAutoLayoutView<WEVCreditView>();
        creditView->setCredit(credits_[position]);
        block.addSubview(creditView);
        creditViews_.push_back(creditView);
        ui::pinEdge(*creditView, ui::Edge::Top, ui::Edge::Bottom, *above, 0);
        if (position == split) {
            ui::pinEdge(*creditView, ui::Edge::Left, ui::Edge::Right, *creditViews_.front(), 0);
        } else {
            ui::pinEdge(*creditView, ui::Edge::Left, ui::Edge::Left, *above, 0);
        }
        ui::matchDimension(*creditView, ui::Dimension::Width, ui::Dimension::Width, block, 0, 0.5);
        ui::setDimension(*creditView, ui::Dimension::Height, kRowHeight);
        above = creditView.get();
        if (position + 1 == split) ui::pinEdgeToSuperviewEdge(*creditView, ui::Edge::Bottom, 0);
    }
    block.setNeedsUpdateConstraints();
}

}  // namespace nqv
