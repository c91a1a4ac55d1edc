/*
 * Fills the screen with one asset-group presenter, chosen by the factory from the item's view
 * parameters. The presenter is set up through its group protocol, added as a child screen and
 * pinned to every edge.
 */
#include "Classes/ViewControllers/WEVPackagesViewController.hpp"

#include "Classes/ViewControllers/WEVAssetGroupDisplayFactory.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

void WEVPackagesViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    view()->setStyleClass("browseScreen");
    assetDelegate_ = WEVAssetGroupDisplayFactory::displayDelegateFor(item() ? item()->viewParameters() : nullptr);
    // Configuration goes through the group protocol. The presenter gets this screen's own
    // delegate, so selections bypass this screen.
    auto* group = dynamic_cast<WEVAssetGroupDisplayProtocol*>(assetDelegate_.get());
    group->setContext(context());
    group->setDelegate(WEVViewController::delegate());
    group->setParentItem(parentItem());
    group->setItem(item());
    addChildViewController(assetDelegate_);
    auto& presenterView = *assetDelegate_->view();
    presenterView.setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(assetDelegate_->view());
    ui::pinEdgesToSuperviewEdges(presenterView);
    assetDelegate_->didMoveToParentViewController(this);
    view()->setNeedsLayout();
    view()->setNeedsUpdateConstraints();
}

void WEVPackagesViewController::viewWillAppear(bool animated) {
    WEVMenuItemViewController::viewWillAppear(animated);
    // Only logged; the screen still appears without a context.
    if (!context()) platform::logMessage(platform::LogLevel::Error, "Invalid parameter not satisfying: self.context");
}

}  // namespace nqv
