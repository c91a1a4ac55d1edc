#pragma once
// The row of one menu entry in the section menu and the sub-menu tables: the entry's title,
// left-aligned and centred vertically, in the "menuCellLabel" look. Tables register and dequeue
// it under its class name. Main thread only.

#include <memory>
#include <string>

#include "Classes/Views/WEVMenuItemCell.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

inline constexpr const char* kStyleNameMenuCellLabel = "menuCellLabel";

class MenuItemTableViewCell : public platform::ui::TableViewCell, public WEVMenuItemCell {
public:
    MenuItemTableViewCell();

    std::string className() const override { return "MenuItemTableViewCell"; }
    static std::string reuseIdentifier() { return "MenuItemTableViewCell"; }
    static double estimatedCellHeight() { return 85; }

    const std::shared_ptr<WEVNavigationMenuItem>& viewModel() const override { return viewModel_; }
    // Shows the entry's title (an entry without a title shows an empty row).
    void setViewModel(std::shared_ptr<WEVNavigationMenuItem> viewModel) override;

    const std::shared_ptr<platform::ui::Label>& label() const { return label_; }
    void setLabel(std::shared_ptr<platform::ui::Label> label) { label_ = std::move(label); }

private:
    std::shared_ptr<WEVNavigationMenuItem> viewModel_;
    std::shared_ptr<platform::ui::Label> label_;
};

}  // namespace nqv
