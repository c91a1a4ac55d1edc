/*
 * Loads the alphabetical list for the current item and, on the main queue, installs it as the view
 * model, reapplies filtering and reloads the table. The index strip's titles and its
 * title-to-section mapping come straight from the platform's current indexed collation, so they do
 * not depend on the loaded list.
 */
#include "Classes/ViewControllers/WEVAssetTableViewWithIndexDelegate.hpp"

#include "Platform/UIKit/IndexedCollation.hpp"

namespace nqv {

void WEVAssetTableViewWithIndexDelegate::fetchViewModel() {
    // Returns early while isLoading() is true or there is no item.
    if (isLoading() || !item()) return;
    auto request =
        AssetCollectionViewModel::assetCollectionWithIdentifier(item(), context(), AssetCollectionViewModel::Alphabetical);
    if (!request) return;
    // Weak capture lets the presenter be released mid-load; the continuation then only passes the
    // list through.
    auto weakSelf = std::weak_ptr<WEVAssetTableViewWithIndexDelegate>(sharedAs<WEVAssetTableViewWithIndexDelegate>());
    auto load = request->then(
        [weakSelf](const AssetCollectionViewModelPtr& list) {
            if (auto self = weakSelf.lock()) {
                self->setViewModel(list);
                self->filterDataSource();
                // Reloads only when the table sits in a view hierarchy.
                if (self->tableView() && self->tableView()->superview()) self->tableView()->reloadData();
            }
            return list;
        },
        platform::DispatchQueue::main());
    trackLoad(load);
}

std::vector<std::string> WEVAssetTableViewWithIndexDelegate::sectionIndexTitlesForTableView(platform::ui::TableView&) {
    return platform::ui::IndexedCollation::current().sectionIndexTitles();
}

long WEVAssetTableViewWithIndexDelegate::sectionForSectionIndexTitle(platform::ui::TableView&, const std::string&, long index) {
    return platform::ui::IndexedCollation::current().sectionForSectionIndexTitleAtIndex(index);
}

}  // namespace nqv
