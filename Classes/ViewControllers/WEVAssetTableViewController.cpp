#include "Classes/ViewControllers/WEVAssetTableViewController.hpp"

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ScrollView.hpp"

namespace nqv {

namespace ui = platform::ui;

void WEVAssetTableViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    if (auto entry = std::dynamic_pointer_cast<const WEVNavigationMenuItem>(item())) setTitle(entry->title().value_or(""));
    assetsDelegate_ = std::make_shared<WEVAssetTableViewDelegate>();
    addChildViewController(assetsDelegate_);
    assetsDelegate_->setDelegate(delegate());
    assetsDelegate_->setParentItem(parentItem());
    assetsDelegate_->setContext(context());
    assetsDelegate_->setItem(item());
    auto table = assetsDelegate_->view();
    view()->addSubview(table);
    // Below the bars, so that the first row's image is not hidden under the navigation bar.
    ui::pinEdgeToSuperviewEdge(*table, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*table, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*table, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*table, topLayoutGuide(), 0);
    // The rows' texts are light: the list lies on the application's dark ground.
    view()->setBackgroundColor(ui::Color::black());
    table->setBackgroundColor(ui::Color::black());
    assetsDelegate_->didMoveToParentViewController(this);
    view()->setNeedsUpdateConstraints();
}

void WEVAssetTableViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    if (assetsDelegate_) assetsDelegate_->groupView()->setContentInset(ui::EdgeInsets{scrollableContentTopInset(), 0, 0, 0});
}

}  // namespace nqv
