/*
 * Shows the base search controller's result rows in a single-section table of left-image cells and
 * passes a selected row to userSelectedItem. The controller is both the data source and the
 * delegate of its own table, and every callback reads searchResults() afresh, so new results only
 * need a reload. Every row has the cell class's fixed height.
 */
#include "Classes/ViewControllers/PhoneSearchViewController.hpp"

#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Views/WEVLeftImageCell.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

// Detaches the table from this controller before the controller is destroyed.
PhoneSearchViewController::~PhoneSearchViewController() {
    if (!tableView_) return;
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
}

void PhoneSearchViewController::viewDidLoad() {
    WEVSearchViewController::viewDidLoad();
    tableView_ = ui::makeAutoLayoutView<ui::TableView>();
    tableView_->setBackgroundColor(ui::Color::clear());
    // Behind the no-results label.
    view()->insertSubview(tableView_, 0);
    // The table fills the space between the top and bottom layout guides.
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinToBottomLayoutGuide(*tableView_, bottomLayoutGuide(), 0);
    tableView_->registerClass(ui::ViewClass::of<WEVLeftImageCell>(), WEVLeftImageCell::reuseIdentifier());
    auto self = sharedAs<PhoneSearchViewController>();
    // Aliasing shared_ptrs share ownership with self but point at the interface subobjects of
    // this.
    tableView_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, static_cast<ui::TableViewDataSource*>(this)));
    tableView_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, static_cast<ui::TableViewDelegate*>(this)));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void PhoneSearchViewController::newResultsAvaliable() {
    if (tableView_) tableView_->reloadData();
}

SearchViewModelPtr PhoneSearchViewController::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    const auto& rows = searchResults();
    // Out-of-range rows give null: with 3 results, row 3 or row -1 returns nullptr.
    if (!rows || indexPath.row() < 0 || indexPath.row() >= static_cast<long>(rows->size())) return nullptr;
    return (*rows)[static_cast<std::size_t>(indexPath.row())];
}

long PhoneSearchViewController::numberOfRowsInSection(ui::TableView&, long) {
    return searchResults() ? static_cast<long>(searchResults()->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> PhoneSearchViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& indexPath) {
    auto row = getItemForIndexPath(indexPath);
    // A failed dequeue, or a cell of another class, falls back to a new cell.
    auto cell = std::dynamic_pointer_cast<WEVLeftImageCell>(table.dequeueReusableCell(WEVLeftImageCell::reuseIdentifier(), indexPath));
    if (!cell) cell = std::make_shared<WEVLeftImageCell>();
    if (!row) return cell;
    cell->titleLabel()->setText(row->title().value_or(""));
    cell->subTitleLabel()->setText(row->subtitle().value_or(""));
    // The height is always cellHeight(), and the list picks the image asset suited to that height.
    const double height = heightForRowAtIndexPath(table, indexPath).value_or(WEVLeftImageCell::cellHeight());
    auto image = row->images() ? row->images()->assetOfDesiredHeight(height) : nullptr;
    if (image) {
        cell->templateImage(image);
        auto url = image->url();
        // An image without a URL clears the view, just as a row without an image does.
        cell->contentImageView()->setURL(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt);
    } else {
        // A reused cell must not keep the previous row's picture.
        cell->contentImageView()->setURL(std::nullopt);
    }
    return cell;
}

std::optional<double> PhoneSearchViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return WEVLeftImageCell::cellHeight();
}

std::optional<double> PhoneSearchViewController::estimatedHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return WEVLeftImageCell::cellHeight();
}

void PhoneSearchViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (auto row = getItemForIndexPath(indexPath)) userSelectedItem(row);
}

}  // namespace nqv
