#pragma once
// The screen of a product-browse item of view type "AZListGrid": the item's title over one table
// presenter that fills the whole view. The screen passes its own delegate on to the presenter.
// Main thread only; it owns the presenter as a child screen.

#include <memory>

#include "Classes/ViewControllers/WEVAssetTableViewDelegate.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"

namespace nqv {

class WEVAssetTableViewController : public WEVViewController {
public:
    std::string className() const override { return "WEVAssetTableViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<WEVAssetTableViewDelegate>& assetsDelegate() const { return assetsDelegate_; }

private:
    std::shared_ptr<WEVAssetTableViewDelegate> assetsDelegate_;
};

}  // namespace nqv
