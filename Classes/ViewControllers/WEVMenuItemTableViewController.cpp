/*
 * Builds the full-size list for a navigation-menu entry. viewDidLoad picks the presenter by the
 * entry's data type: a menu-table delegate whose table is added directly, or a screen that the
 * factory chooses from the view parameters, embedded as a child. Either way, the scrolling view
 * gets scrollableContentTopInset as its top inset and is pinned to all edges. setContext and
 * setDelegate pass the new value to whichever presenter exists.
 */
#include "Classes/ViewControllers/WEVMenuItemTableViewController.hpp"

#include "Classes/ViewControllers/WEVAssetGroupDisplayFactory.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ScrollView.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// Only the top inset changes; the other sides keep their values.
void menuTableInsetTop(ui::ScrollView& scroll, double top) {
    auto inset = scroll.contentInset();
    inset.top = top;
    scroll.setContentInset(inset);
}

}  // namespace

WEVAssetGroupDisplayProtocol* WEVMenuItemTableViewController::presenter() const {
    // Null when there is no assets screen or it lacks the protocol, so setContext and setDelegate
    // skip it.
    return dynamic_cast<WEVAssetGroupDisplayProtocol*>(assetsDelegate_.get());
}

void WEVMenuItemTableViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    // A missing context is only logged; loading carries on.
    if (!context()) platform::logMessage(platform::LogLevel::Error, "Invalid parameter not satisfying: self.context");
    if (item() && item()->dataType() == "navigationMenuResponse") {
        menuDelegate_ = std::make_shared<WEVMenuTableViewDelegate>();
        menuDelegate_->setContext(context());
        menuDelegate_->setDelegate(WEVViewController::delegate());
        menuDelegate_->setParentItem(item());
        menuDelegate_->setItem(item());
        auto table = menuDelegate_->tableView();
        table->setStyleClass("menuTableView");
        view()->addSubview(table);
        menuTableInsetTop(*table, scrollableContentTopInset());
        ui::pinEdgesToSuperviewEdges(*table);
    } else {
        assetsDelegate_ = WEVAssetGroupDisplayFactory::displayDelegateFor(item() ? item()->viewParameters() : nullptr);
        auto* group = presenter();
        group->setDelegate(WEVViewController::delegate());
        group->setContext(context());
        group->setParentItem(item());
        group->setItem(item());
        // Child containment steps: add the child, add its view and constraints, then tell it the
        // move is done.
        addChildViewController(assetsDelegate_);
        view()->addSubview(assetsDelegate_->view());
        menuTableInsetTop(*group->groupView(), scrollableContentTopInset());
        ui::pinEdgesToSuperviewEdges(*assetsDelegate_->view());
        assetsDelegate_->didMoveToParentViewController(this);
    }
    view()->setNeedsUpdateConstraints();
}

void WEVMenuItemTableViewController::setContext(std::shared_ptr<ApplicationContext> context) {
    WEVMenuItemViewController::setContext(context);
    // Before viewDidLoad neither presenter exists, so only the base stores the value, and
    // viewDidLoad hands it on later.
    if (menuDelegate_) menuDelegate_->setContext(context);
    if (auto* group = presenter()) group->setContext(context);
}

void WEVMenuItemTableViewController::setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) {
    WEVMenuItemViewController::setDelegate(delegate);
    if (menuDelegate_) menuDelegate_->setDelegate(delegate);
    if (auto* group = presenter()) group->setDelegate(delegate);
}

}  // namespace nqv
