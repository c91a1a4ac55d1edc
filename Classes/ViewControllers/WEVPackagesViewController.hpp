#pragma once
// The phone screen of a "collections" menu entry: the entry's packages through one asset-group
// presenter that fills the screen (a row of package tiles unless the entry asks for a vertical
// list). The screen has no load of its own; the presenter calls the screen's delegate directly.
// Main thread only; it owns the presenter as a child screen.

#include <memory>

#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"

namespace nqv {

class WEVPackagesViewController : public WEVMenuItemViewController {
public:
    std::string className() const override { return "WEVPackagesViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<WEVViewController>& assetDelegate() const { return assetDelegate_; }

private:
    std::shared_ptr<WEVViewController> assetDelegate_;
};

}  // namespace nqv
