#pragma once
// The base of the screens that present a navigation-menu entry (sub-menu stacks, menu tables and
// collections, packages, segmented categories, slideshows, watchlists, settings, ...): its item
// seen as a menu entry. Main thread only.

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"

namespace nqv {

class WEVMenuItemViewController : public WEVViewController {
public:
    std::string className() const override { return "WEVMenuItemViewController"; }

    // The item as a menu entry; none when the item is not one.
    std::shared_ptr<const WEVNavigationMenuItem> menuItem() const {
        return std::dynamic_pointer_cast<const WEVNavigationMenuItem>(item());
    }
};

}  // namespace nqv
