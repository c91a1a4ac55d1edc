/*
 * Shows a bare screen for one route: a bold headline and a smaller grey detail line on a
 * near-black background, stacked under the top layout guide. setItem sets the title from
 * headline() and refreshes both labels. viewDidLoad creates the labels and fills them once, so the
 * text is right whichever of the two runs first. headline() and detail() read the current item on
 * every call, and updateLabels skips any label not yet created.
 */
#include "Classes/ViewControllers/PlaceholderViewController.hpp"

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Label.hpp"

namespace nqv {

namespace ui = platform::ui;

PlaceholderViewController::PlaceholderViewController(std::string screenClassName)
    : screenClassName_(std::move(screenClassName)) {}

void PlaceholderViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(std::move(item));
    // headline() reads item() after the base class has stored the new item, so the title always
    // matches the item just set.
    setTitle(headline());
    updateLabels();
}

std::string PlaceholderViewController::headline() const {
    // Falls back in order: the item's name when it is non-empty, else its data type, else the
    // screen class. No item, or an empty name with no data type, ends on the class name.
    auto name = nameForItem(item());
    if (name && !name->empty()) return *name;
    if (item() && item()->dataType()) return *item()->dataType();
    return screenClassName_;
}

std::string PlaceholderViewController::detail() const {
    std::string viewType = item() ? item()->viewType().value_or("") : "";
    // With view type "category" and class "WEVCategoryViewController" this gives "category ·
    // WEVCategoryViewController"; a missing or empty view type leaves the class name alone.
    return viewType.empty() ? screenClassName_ : viewType + " \u00B7 " + screenClassName_;
}

void PlaceholderViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(ui::Color::white(0.08));

    headlineLabel_ = std::make_shared<ui::Label>();
    headlineLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    headlineLabel_->setFont(ui::Font::boldSystemFont(24));
    headlineLabel_->setTextColor(ui::Color::whiteColor());
    headlineLabel_->setNumberOfLines(0);
    root.addSubview(headlineLabel_);

    detailLabel_ = std::make_shared<ui::Label>();
    detailLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    detailLabel_->setFont(ui::Font::systemFont(14));
    detailLabel_->setTextColor(ui::Color::lightGray());
    detailLabel_->setNumberOfLines(0);
    root.addSubview(detailLabel_);

    // The headline sits 24 points plus the scrollable content inset below the top layout guide,
    // with 16-point side margins; the detail hangs 8 points under it with the same margins.
    ui::pinToTopLayoutGuide(*headlineLabel_, topLayoutGuide(), 24 + scrollableContentTopInset());
    ui::pinEdgeToSuperviewEdge(*headlineLabel_, ui::Edge::Left, 16);
    ui::pinEdgeToSuperviewEdge(*headlineLabel_, ui::Edge::Right, 16);
    ui::pinEdge(*detailLabel_, ui::Edge::Top, ui::Edge::Bottom, *headlineLabel_, 8);
    ui::pinEdgeToSuperviewEdge(*detailLabel_, ui::Edge::Left, 16);
    ui::pinEdgeToSuperviewEdge(*detailLabel_, ui::Edge::Right, 16);
    updateLabels();
}

void PlaceholderViewController::updateLabels() {
    if (headlineLabel_) headlineLabel_->setText(headline());
    if (detailLabel_) detailLabel_->setText(detail());
}

}  // namespace nqv
