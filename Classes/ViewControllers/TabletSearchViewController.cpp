/*
 * Shows search results as a sectioned grid: each new batch is regrouped by category into
 * searchResultsInSections_, which the data-source methods read by section and item, and the grid
 * is reloaded. The section order comes from the titles of the root menu's entries, loaded through
 * the session and catalog and kept in sectionTitles_; until that load finishes the grid is not
 * regrouped, and if it fails the rows are grouped with no titles. Tiles are filled on a later turn
 * of the main queue, headers take their text from their section's first row, and a tap hands the
 * row to userSelectedItem.
 */
#include "Classes/ViewControllers/TabletSearchViewController.hpp"

#include <algorithm>
#include <limits>

#include "Categories/NSArray+Map.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/ViewControllers/TabletSearchSectionView.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

// Pending title loads are cancelled and the grid's data source and delegate cleared, so neither a
// load nor the grid calls back into this object once it is gone.
TabletSearchViewController::~TabletSearchViewController() {
    for (const auto& load : titleLoads_) {
        if (load) load->cancel();
    }
    if (!collectionView_) return;
    collectionView_->setDataSource(nullptr);
    collectionView_->setDelegate(nullptr);
}

void TabletSearchViewController::viewDidLoad() {
    WEVSearchViewController::viewDidLoad();
    layout_ = std::make_shared<TabletSearchLayout>();
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout_);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Behind the no-results label.
    view()->insertSubview(collectionView_, 0);
    ui::pinToTopLayoutGuide(*collectionView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Right, 0);
    ui::pinToBottomLayoutGuide(*collectionView_, bottomLayoutGuide(), 0);
    collectionView_->registerClass(ui::ViewClass::of<WEVAggregateCollectionViewCell>(), WEVAggregateCollectionViewCell::reuseIdentifier());
    collectionView_->registerClassForSupplementaryView(ui::ViewClass::of<TabletSearchSectionView>(),
                                                       ui::kCollectionElementKindSectionHeader, "TabletSearchSectionView");
    auto self = sharedAs<TabletSearchViewController>();
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
}

std::vector<SearchRows> TabletSearchViewController::sectionsForRows(const SearchRows& rows, const std::vector<std::string>& titles) {
    // Gives a category's index among the menu titles; a missing one gets the largest long, so it
    // sorts after every listed one. With titles {Movies, Series}, Series gives 1 and Kids gives
    // the maximum.
    const auto position = [&titles](const std::string& name) -> long {
        auto found = std::find(titles.begin(), titles.end(), name);
        return found == titles.end() ? std::numeric_limits<long>::max() : static_cast<long>(found - titles.begin());
    };
    // Rows with no category group under the empty string; an untitled menu entry also adds an
    // empty title, so that group takes the first such entry's position when one exists.
    return sectionsGroupedByKeyPath(
        rows, [](const SearchViewModelPtr& row) { return row->category().value_or(""); },
        [&position](const std::string& left, const std::string& right) {
            const long leftPosition = position(left);
            const long rightPosition = position(right);
            // Three-way result with menu position deciding first: with titles {Movies, Series},
            // Series (1) sorts after Movies (0) and before Kids (maximum).
            if (leftPosition != rightPosition) return leftPosition < rightPosition ? -1 : 1;
            // Categories that name no menu entry follow by name, so their order is the same each time.
            return left.compare(right) < 0 ? -1 : (left == right ? 0 : 1);
        });
}

void TabletSearchViewController::newResultsAvaliable() {
    // Once titles are known, even an empty list, results regroup at once; before that each call
    // starts another title load, all kept in titleLoads_, and the grid waits for a load to finish.
    if (sectionTitles_) {
        refreshSections();
    } else {
        loadSectionTitles();
    }
}

void TabletSearchViewController::refreshSections() {
    // No results give no sections; no titles mean every category falls back to name order.
    searchResultsInSections_ = sectionsForRows(searchResults().value_or(SearchRows{}), sectionTitles_.value_or(std::vector<std::string>{}));
    if (collectionView_) collectionView_->reloadData();
}

void TabletSearchViewController::loadSectionTitles() {
    // With no context nothing loads, and these results are not shown.
    if (!context()) return;
    auto catalog = context()->catalog();
    auto menu = context()->loadUser().then([catalog](const QXSessionPtr& session) {
        // A missing session or user still loads the menu, with a null user.
        return catalog->loadSubMenu(AppConfiguration::rootNavigationItem(), session ? session->currentUser() : nullptr);
    });
    std::weak_ptr<TabletSearchViewController> weak = sharedAs<TabletSearchViewController>();
    // The handle is kept so the destructor can cancel it; both callbacks hold the controller
    // weakly, so a completion after it is gone does nothing.
    titleLoads_.push_back(menu.done(
        [weak](const std::shared_ptr<const NavigationMenuDataModel>& model) {
            auto self = weak.lock();
            if (!self) return;
            std::vector<std::string> titles;
            if (model && model->menuItems()) {
                for (const auto& entry : *model->menuItems()) {
                    // Null entries are skipped, but an entry without a title still adds an empty
                    // string, so it keeps its slot in the order.
                    if (entry) titles.push_back(entry->title().value_or(""));
                }
            }
            self->sectionTitles_ = std::move(titles);
            self->refreshSections();
        },
        [weak](const platform::ErrorPtr&) {
            // Without the menu the rows still show, their sections by name; the titles stay
            // unloaded, so the next results ask again.
            if (auto self = weak.lock()) self->refreshSections();
        },
        platform::DispatchQueue::main()));
}

long TabletSearchViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<long>(searchResultsInSections_.size());
}

long TabletSearchViewController::numberOfItemsInSection(ui::CollectionView&, long section) {
    // Out-of-range sections report zero items instead of indexing past the grouped rows.
    if (section < 0 || section >= static_cast<long>(searchResultsInSections_.size())) return 0;
    return static_cast<long>(searchResultsInSections_[static_cast<std::size_t>(section)].size());
}

SearchViewModelPtr TabletSearchViewController::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    // Any section or item outside the grouped rows gives null, which the callers below treat as
    // nothing to show or select.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(searchResultsInSections_.size())) return nullptr;
    const auto& rows = searchResultsInSections_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.item < 0 || indexPath.item >= static_cast<long>(rows.size())) return nullptr;
    return rows[static_cast<std::size_t>(indexPath.item)];
}

std::shared_ptr<ui::CollectionViewCell> TabletSearchViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                          const ui::IndexPath& indexPath) {
    auto tile = grid.dequeueReusableCellAs<WEVAggregateCollectionViewCell>(WEVAggregateCollectionViewCell::reuseIdentifier(), indexPath);
    // If the grid hands back no tile, a fresh one is made, so a tile is always returned.
    if (!tile) tile = std::make_shared<WEVAggregateCollectionViewCell>();
    auto row = getItemForIndexPath(indexPath);
    std::weak_ptr<WEVAggregateCollectionViewCell> weakTile = tile;
    // Filled on the next turn, after the grid has placed the tile.
    platform::DispatchQueue::main()->async([weakTile, row] {
        auto filled = weakTile.lock();
        if (!filled || !row) return;
        filled->setParentScrollDirection(0);
        filled->configureWithAssetCollectionItemViewModel(*row);
    });
    return tile;
}

std::shared_ptr<ui::CollectionReusableView> TabletSearchViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& grid, const std::string& kind, const ui::IndexPath& indexPath) {
    // Only section headers are supplied; any other kind gets null.
    if (kind != ui::kCollectionElementKindSectionHeader) return nullptr;
    auto header = std::dynamic_pointer_cast<TabletSearchSectionView>(
        grid.dequeueReusableSupplementaryView(kind, "TabletSearchSectionView", indexPath));
    // The title is the upper-cased category of the section's first row; an empty section or a view
    // of another class leaves the text as it was.
    auto row = getItemForIndexPath(ui::IndexPath::forItem(0, indexPath.section));
    if (header && row) header->sectionTitle()->setText(platform::unicode::uppercased(row->category().value_or("")));
    return header;
}

void TabletSearchViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    // A tap on an index with no row is ignored.
    if (auto row = getItemForIndexPath(indexPath)) userSelectedItem(row);
}

}  // namespace nqv
