#pragma once
// A collection cell that hosts another screen's view edge to edge (the category page's carousel
// row). The cell is either empty or hosts one screen's view; the screen is not made a child of
// any other screen, only its view is shown. Filling a cell that still hosts a view is a caller
// error ("Expected an empty cell"); reuse empties the cell. Main thread only.

#include <memory>
#include <string>

#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class ViewControllerCollectionViewCell : public platform::ui::CollectionViewCell {
public:
    std::string className() const override { return "ViewControllerCollectionViewCell"; }

    const std::shared_ptr<platform::ui::ViewController>& cellViewController() const { return cellViewController_; }
    // Hosts the screen's view; a precondition failure when the cell is not empty.
    void setCellViewController(std::shared_ptr<platform::ui::ViewController> controller);

    const std::shared_ptr<platform::ui::View>& cellView() const { return cellView_; }
    void setCellView(std::shared_ptr<platform::ui::View> view) { cellView_ = std::move(view); }

    // Takes the hosted view out and forgets the screen (without the base's reuse work).
    void prepareForReuse() override;

private:
    std::shared_ptr<platform::ui::ViewController> cellViewController_;
    std::shared_ptr<platform::ui::View> cellView_;
};

}  // namespace nqv
