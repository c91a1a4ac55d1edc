/*
 * Shows the viewer's watchlist as a table of rows with image, title and subtitle, or a centred "no
 * items" message in its place. setItem, and every appearance after the first, fetch the rows.
 * setWatchlistItems stores them, and once the view is loaded applyEmptyState cross-fades the
 * message and the table and enables or disables the edit button. setEditing swaps the navigation
 * items between the defaults captured on first appearance and the Clear All / Cancel pair.
 * Single-row and clear-all removals go through promises and change watchlistItems_ only in their
 * success handlers on the main queue. applyEmptyState and setEditing's bar changes need
 * viewDidLoad to have created the button, label and table first.
 */
#include "Classes/ViewControllers/Phone/PhoneWatchlistViewController.hpp"

#include <algorithm>

#include "Categories/NSError+NQV.hpp"
#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Views/WEVLeftImageCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// Duration handed to ui::animate for the cross-fade between the empty message and the table.
constexpr double kPhoneWatchlistFade = 0.2;
// Gap kept between the empty message and the superview's left and right edges.
constexpr double kPhoneWatchlistMessageInset = 8;

// Only the title is localized here, so callers pass a message that is already localized or
// formatted; with no delegate, the OK button just dismisses.
void phoneWatchlistAlert(const std::string& title, const std::string& message) {
    ui::AlertView::make(platform::localizedString(title), message, nullptr, platform::localizedString("OK"))->show();
}

}  // namespace

// The base class stores the item before the fetch; the fetch does nothing while there is no
// context.
void PhoneWatchlistViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(std::move(item));
    fetchWatchlistItems();
}

void PhoneWatchlistViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    NQV_REQUIRE_PARAMETER(context());
    // Held weakly because the controller owns the button and its closure, so a strong capture
    // would keep both alive in a cycle.
    std::weak_ptr<PhoneWatchlistViewController> weak = sharedAs<PhoneWatchlistViewController>();
    editButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->setEditing(true, ui::Animated::Yes);
    });
    // Stays disabled until applyEmptyState sees at least one row.
    editButton_->setEnabled(false);

    // Dark like every screen: the rows' texts are light.
    view()->setBackgroundColor(ui::Color::black());
    tableView_ = ui::makeAutoLayoutView<ui::TableView>();
    tableView_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(tableView_);
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinToBottomLayoutGuide(*tableView_, bottomLayoutGuide(), 0);
    tableView_->registerClass(ui::ViewClass::of<WEVLeftImageCell>(), WEVLeftImageCell::reuseIdentifier());
    auto self = sharedAs<PhoneWatchlistViewController>();
    // Aliasing shared_ptr: it shares the controller's ownership but points at the data-source
    // base, and the delegate line below does the same.
    tableView_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, static_cast<ui::TableViewDataSource*>(this)));
    tableView_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, static_cast<ui::TableViewDelegate*>(this)));

    noItemsMessage_ = ui::makeAutoLayoutView<NQVLabel>();
    noItemsMessage_->setLabelType(20);
    noItemsMessage_->setTextColor(ui::Color::whiteColor());
    noItemsMessage_->setTextAlignment(ui::TextAlignment::Center);
    noItemsMessage_->setText(platform::localizedString("No items in your watchlist"));
    view()->addSubview(noItemsMessage_);
    ui::alignAxisToSuperviewAxis(*noItemsMessage_, ui::Axis::Horizontal);
    ui::pinEdgeToSuperviewEdge(*noItemsMessage_, ui::Edge::Left, kPhoneWatchlistMessageInset);
    ui::pinEdgeToSuperviewEdge(*noItemsMessage_, ui::Edge::Right, kPhoneWatchlistMessageInset);
    // Hidden at first; applyEmptyState fades it in. It ignores touches so it never takes those
    // meant for the table beneath it.
    noItemsMessage_->setAlpha(0);
    noItemsMessage_->setUserInteractionEnabled(false);
    // Rows that arrived before the view loaded were stored without touching the UI, so their state
    // is applied now; with no rows yet, the message stays hidden until the fetch ends.
    if (watchlistItems_) applyEmptyState();
}

void PhoneWatchlistViewController::viewWillAppear(bool animated) {
    WEVMenuItemViewController::viewWillAppear(animated);
    // Coming back (from a details page, say) shows the list as it is now.
    if (defaultLeft_) fetchWatchlistItems();
    // Runs once: the navigation items found now, with the edit button put first on the right,
    // become the defaults that setEditing restores.
    if (!defaultLeft_) {
        defaultLeft_ = navigationItem().leftBarButtonItems();
        defaultRight_ = navigationItem().rightBarButtonItems();
        auto right = defaultRight_;
        right.insert(right.begin(), editButton_);
        defaultRight_ = right;
        navigationItem().setRightBarButtonItems(defaultRight_);
    }
}

// Every call starts a new forced fetch and replaces the stored promise. A successful empty result
// (nullopt) still reaches setWatchlistItems and shows the message, while null or cancelled errors
// end silently.
void PhoneWatchlistViewController::fetchWatchlistItems() {
    if (!context()) return;
    std::weak_ptr<PhoneWatchlistViewController> weak = sharedAs<PhoneWatchlistViewController>();
    fetchWatchlistPromise_ = WatchlistViewModel::fetchWatchlistWithContext(context(), WatchlistFetch::Force);
    fetchWatchlistPromise_.done(
        [weak](const std::optional<WatchlistRows>& rows) {
            if (auto self = weak.lock()) self->setWatchlistItems(rows);
        },
        [](const platform::ErrorPtr& error) {
            if (!error || nqv_wasCanceled(error)) return;
            phoneWatchlistAlert("Error getting watchlist.",
                                platform::localizedString("There was an error getting your watchlist please try again."));
        },
        platform::DispatchQueue::main());
}

void PhoneWatchlistViewController::setWatchlistItems(std::optional<WatchlistRows> items) {
    watchlistItems_ = std::move(items);
    // Before the view loads there is no table or button to update; viewDidLoad applies the stored
    // rows later.
    if (!isViewLoaded()) return;
    applyEmptyState();
    tableView_->reloadData();
}

void PhoneWatchlistViewController::applyEmptyState() {
    // Both nullopt and a list of zero rows count as empty.
    const bool empty = !watchlistItems_ || watchlistItems_->empty();
    std::weak_ptr<PhoneWatchlistViewController> weak = sharedAs<PhoneWatchlistViewController>();
    if (empty) {
        // Leaving edit mode first keeps Clear All and Cancel off an empty screen; the animation
        // then shows the message and hides the table.
        setEditing(false, ui::Animated::No);
        editButton_->setEnabled(false);
    } else {
        editButton_->setEnabled(true);
    }
    ui::animate(kPhoneWatchlistFade, 0, 0, [weak, empty] {
        auto self = weak.lock();
        if (!self) return;
        self->noItemsMessage_->setAlpha(empty ? 1 : 0);
        self->tableView_->setAlpha(empty ? 0 : 1);
    });
}

void PhoneWatchlistViewController::setEditing(bool editing, ui::Animated animated) {
    WEVMenuItemViewController::setEditing(editing, animated);
    // Before viewDidLoad there is no table, so the bar items are left alone too.
    if (!tableView_) return;
    tableView_->setEditing(editing, animated);
    std::weak_ptr<PhoneWatchlistViewController> weak = sharedAs<PhoneWatchlistViewController>();
    if (editing) {
        navigationItem().setLeftBarButtonItems({ui::BarButtonItem::withTitle(
            platform::localizedString("Clear All"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
                if (auto self = weak.lock()) self->clearAllPressed();
            })});
        navigationItem().setRightBarButtonItems({ui::BarButtonItem::withTitle(
            platform::localizedString("Cancel"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
                if (auto self = weak.lock()) self->setEditing(false, ui::Animated::Yes);
            })});
    } else if (defaultLeft_) {
        navigationItem().setLeftBarButtonItems(*defaultLeft_);
        navigationItem().setRightBarButtonItems(defaultRight_);
    }
}

long PhoneWatchlistViewController::numberOfRowsInSection(ui::TableView&, long) {
    // nullopt means nothing fetched yet and gives zero rows.
    return watchlistItems_ ? static_cast<long>(watchlistItems_->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> PhoneWatchlistViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                       const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<WEVLeftImageCell>(tableView.dequeueReusableCell(WEVLeftImageCell::reuseIdentifier(), indexPath));
    // A dequeued cell of another type falls back to a new, unregistered cell.
    if (!cell) cell = std::make_shared<WEVLeftImageCell>();
    // An index outside the current rows gets a blank cell.
    if (!watchlistItems_ || indexPath.row() < 0 || indexPath.row() >= static_cast<long>(watchlistItems_->size())) return cell;
    const auto& row = (*watchlistItems_)[static_cast<std::size_t>(indexPath.row())];
    cell->titleLabel()->setText(row->title().value_or(""));
    cell->subTitleLabel()->setText(row->subtitle().value_or(""));
    if (row->images()) {
        // The asset is picked for the cell's fixed height; with no such asset the image calls are
        // skipped.
        if (auto image = row->images()->assetOfDesiredHeight(WEVLeftImageCell::cellHeight())) {
            cell->templateImage(image);
            auto url = image->url();
            cell->contentImageView()->setURL(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt);
        }
    }
    return cell;
}

std::optional<double> PhoneWatchlistViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return WEVLeftImageCell::cellHeight();
}

void PhoneWatchlistViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (!watchlistItems_ || indexPath.row() < 0 || indexPath.row() >= static_cast<long>(watchlistItems_->size())) return;
    // The row is passed on with nullptr as the second argument.
    if (auto delegate = this->delegate()) delegate->itemSelected((*watchlistItems_)[static_cast<std::size_t>(indexPath.row())], nullptr);
}

// The editing style is ignored: any committed edit asks the row to remove itself. Rows without an
// offering key stay and nothing is sent.
void PhoneWatchlistViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) {
    if (!watchlistItems_ || indexPath.row() < 0 || indexPath.row() >= static_cast<long>(watchlistItems_->size())) return;
    auto row = (*watchlistItems_)[static_cast<std::size_t>(indexPath.row())];
    if (!row->offeringTKey()) return;
    std::weak_ptr<PhoneWatchlistViewController> weak = sharedAs<PhoneWatchlistViewController>();
    row->removeFromWatchlistTKey(*row->offeringTKey(), context())
        .done(
            [weak, row](const WatchlistReply&) {
                auto self = weak.lock();
                if (!self || !self->watchlistItems_) return;
                auto& rows = *self->watchlistItems_;
                // The row is looked up again by pointer, because the list may have changed while
                // the request ran; if it is gone, the table is left alone.
                auto found = std::find(rows.begin(), rows.end(), row);
                if (found == rows.end()) return;
                const long position = static_cast<long>(found - rows.begin());
                auto remaining = rows;
                remaining.erase(remaining.begin() + position);
                // The list is replaced before deleteRows so that numberOfRowsInSection already
                // reports one fewer row when the table deletes.
                self->watchlistItems_ = remaining;
                self->tableView_->deleteRows({ui::IndexPath::forRow(position, 0)}, ui::TableViewRowAnimation::Fade);
                self->applyEmptyState();
            },
            [](const platform::ErrorPtr& error) {
                if (!error || nqv_wasCanceled(error)) return;
                phoneWatchlistAlert("Error deleting item", platform::localizedString("Please try again."));
            },
            platform::DispatchQueue::main());
}

void PhoneWatchlistViewController::clearAllPressed() {
    auto self = sharedAs<PhoneWatchlistViewController>();
    // NO is the cancel button and YES the only other; the controller, shared through the same
    // aliasing as the table's data source, gets the tap.
    ui::AlertView::make(platform::localizedString("WARNING"),
                        platform::localizedString("Are you sure you want to clear your entire watchlist? This operation cannot be undone."),
                        std::shared_ptr<ui::AlertViewDelegate>(self, static_cast<ui::AlertViewDelegate*>(this)),
                        platform::localizedString("NO"), {platform::localizedString("YES")})
        ->show();
}

void PhoneWatchlistViewController::clickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Any button but cancel clears the watchlist.
    if (buttonIndex != alert.cancelButtonIndex()) deleteEntireWatchlist();
}

void PhoneWatchlistViewController::deleteEntireWatchlist() {
    // Nothing to clear, so no request is sent.
    if (!watchlistItems_ || watchlistItems_->empty()) return;
    // Unlike a single deletion, every row's key goes in one request through the controller's own
    // model.
    const std::string keys = WatchlistViewModel::joinedOfferingKeys(*watchlistItems_);
    std::weak_ptr<PhoneWatchlistViewController> weak = sharedAs<PhoneWatchlistViewController>();
    viewModel_->removeFromWatchlistTKey(keys, context())
        .done(
            [weak](const WatchlistReply& reply) {
                auto self = weak.lock();
                if (!self || !self->watchlistItems_) return;
                // Only what the service confirmed leaves the screen; the rest stays listed.
                self->watchlistItems_ = WatchlistViewModel::rowsLeftAfterRemoval(*self->watchlistItems_, reply);
                // When no rows remain, applyEmptyState has already ended editing without animation
                // before the animated setEditing below.
                self->applyEmptyState();
                self->tableView_->reloadData();
                self->setEditing(false, ui::Animated::Yes);
            },
            [](const platform::ErrorPtr& error) {
                if (!error || nqv_wasCanceled(error)) return;
                // The error's description takes the place of the %@ marker.
                phoneWatchlistAlert("API error", platform::formatText(platform::localizedString("error removing item from watchlist  %@"),
                                                                      {error->localizedDescription()}));
            },
            platform::DispatchQueue::main());
}

}  // namespace nqv
