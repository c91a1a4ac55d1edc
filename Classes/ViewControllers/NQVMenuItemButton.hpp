#pragma once
// A button that stands for a navigation-menu entry (the section menu's settings button). Main
// thread only.

#include <memory>

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/UIKit/Button.hpp"

namespace nqv {

class NQVMenuItemButton : public platform::ui::Button {
public:
    std::string className() const override { return "NQVMenuItemButton"; }

    const std::shared_ptr<WEVNavigationMenuItem>& item() const { return item_; }
    void setItem(std::shared_ptr<WEVNavigationMenuItem> item) { item_ = std::move(item); }

private:
    std::shared_ptr<WEVNavigationMenuItem> item_;
};

}  // namespace nqv
