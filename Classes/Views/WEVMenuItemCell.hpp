#pragma once
// What every menu-entry cell offers the menus that show it: the entry it shows. A cell class also
// answers `estimatedCellHeight()` as a static member, the row height a table should estimate for
// it (the menus read it from the class, before any cell exists). Main thread only.

#include <memory>

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"

namespace nqv {

class WEVMenuItemCell {
public:
    virtual ~WEVMenuItemCell() = default;
    virtual const std::shared_ptr<WEVNavigationMenuItem>& viewModel() const = 0;
    virtual void setViewModel(std::shared_ptr<WEVNavigationMenuItem> viewModel) = 0;
};

}  // namespace nqv
