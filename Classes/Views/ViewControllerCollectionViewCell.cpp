/*
 * Hosts a screen's view pinned to all four content edges, and on reuse detaches the view and drops
 * both references, so the next fill passes the empty-cell check.
 */
#include "Classes/Views/ViewControllerCollectionViewCell.hpp"

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

void ViewControllerCollectionViewCell::setCellViewController(std::shared_ptr<ViewController> controller) {
    if (cellView_) platform::preconditionFailure("Expected an empty cell");
    cellViewController_ = std::move(controller);
    // A null controller leaves the cell empty.
    if (!cellViewController_) return;
    cellView_ = cellViewController_->view();
    contentView().addSubview(cellView_);
    cellView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    pinEdgesToSuperviewEdges(*cellView_);
}

void ViewControllerCollectionViewCell::prepareForReuse() {
    if (cellView_) cellView_->removeFromSuperview();
    cellView_.reset();
    cellViewController_.reset();
}

}  // namespace nqv
