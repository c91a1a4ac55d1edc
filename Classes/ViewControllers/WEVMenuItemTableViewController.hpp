#pragma once
// A navigation-menu entry as one full-size list: a sub-menu entry lists its entries as rows
// (choosing one opens it); any other entry is handed to the asset-group presenter its view
// parameters choose, hosted as a child screen. Its view lays out by constraints, so it can be a
// child of the sub-menu stack. A context or delegate set after the view loaded reaches the
// presenter. Main thread only; it owns whichever presenter it made.

#include <memory>

#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/ViewControllers/WEVMenuTableViewDelegate.hpp"

namespace nqv {

class WEVAssetGroupDisplayProtocol;

class WEVMenuItemTableViewController : public WEVMenuItemViewController {
public:
    std::string className() const override { return "WEVMenuItemTableViewController"; }

    void viewDidLoad() override;
    void setContext(std::shared_ptr<ApplicationContext> context) override;
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) override;

    const std::shared_ptr<WEVMenuTableViewDelegate>& menuDelegate() const { return menuDelegate_; }
    const std::shared_ptr<WEVViewController>& assetsDelegate() const { return assetsDelegate_; }

private:
    WEVAssetGroupDisplayProtocol* presenter() const;

    std::shared_ptr<WEVMenuTableViewDelegate> menuDelegate_;
    std::shared_ptr<WEVViewController> assetsDelegate_;
};

}  // namespace nqv
