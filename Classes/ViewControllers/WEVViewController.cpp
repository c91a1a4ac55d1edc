/*
 * Gives every screen an empty back button and builds the analytics page path: each screen names
 * its own part from its item, and collectMetricsPathItems joins the parts of the base screens on
 * the navigation stack.
 */
#include "Classes/ViewControllers/WEVViewController.hpp"

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/NavigationController.hpp"

namespace nqv {

void WEVViewController::viewDidLoad() {
    platform::ui::ViewController::viewDidLoad();
    // Screens pushed above this one show the back arrow without a title.
    navigationItem().setBackBarButtonItem(
        platform::ui::BarButtonItem::withTitle("", platform::ui::BarButtonItemStyle::Plain, nullptr));
}

// A menu entry's title is returned as it stands, so an entry without a title gives none rather
// than its data type; a null item gives none.
std::optional<std::string> WEVViewController::nameForItem(const ItemPtr& item) {
    if (!item) return std::nullopt;
    // FIXME: the entries of browse lists answer a title too; they join here with the browse screens.
    if (auto entry = std::dynamic_pointer_cast<const WEVNavigationMenuItem>(item)) return entry->title();
    return item->dataType();
}

std::optional<PagePathParts> WEVViewController::metricsPathItems() const {
    auto name = nameForItem(item_);
    if (!name) return std::nullopt;
    return PagePathParts{*name};
}

std::optional<PagePathParts> WEVViewController::metricsPathItemsFromParentAndItem() const {
    auto parentName = nameForItem(parentItem_);
    auto name = nameForItem(item_);
    // A parent name with no item name gives none: the parent alone never forms a part.
    if (parentName && name) return PagePathParts{*parentName, *name};
    if (name) return PagePathParts{*name};
    return std::nullopt;
}

PagePathParts WEVViewController::collectMetricsPathItems() const {
    PagePathParts path;
    auto append = [&path](const std::optional<PagePathParts>& part) {
        if (part) path.insert(path.end(), part->begin(), part->end());
    };
    // Outside a navigation controller only this screen's own part counts.
    auto* navigation = navigationController();
    if (!navigation) {
        append(metricsPathItems());
        return path;
    }
    // Screens that are not base screens add nothing, nor do base screens whose part is none; for
    // example, screens answering {A} and {B, C} give {A, B, C}.
    for (const auto& screen : navigation->viewControllers()) {
        if (auto base = std::dynamic_pointer_cast<const WEVViewController>(screen)) append(base->metricsPathItems());
    }
    return path;
}

}  // namespace nqv
