/*
 * Shows the help document as a grouped table with one row per section, fetched as JSON from the
 * item's URL each time an item is set. setItem passes the item to the base and then to
 * retrieveDataModel. The fetch completes on the main queue, builds a HelpDataModel and hands it to
 * setDataModel, which reloads the table if viewDidLoad has made it. The table's data source and
 * delegate are this screen, and rows read dataModel_ directly. Selecting a row pushes a
 * HelpSectionViewController for that section, given this screen's context.
 */
#include "Classes/ViewControllers/HelpViewController.hpp"

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/ViewControllers/HelpSectionViewController.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
// Point size of the light font used for each section name.
constexpr double kSectionNameSize = 18;
}

void HelpViewController::setItem(ItemPtr item) {
    WEVViewController::setItem(item);
    retrieveDataModel(item);
}

void HelpViewController::retrieveDataModel(const ItemPtr& item) {
    platform::requireMainThread();
    // With no item or no URL nothing is fetched, and the model shown stays as it is.
    if (!item || !item->url()) return;
    // A client of its own; its request keeps its promise alive after the client has gone. The
    // request is not kept: a late document finds the screen gone and changes nothing.
    NQVNetworking networking;
    // Captured weakly so that the pending request does not keep the screen alive.
    std::weak_ptr<HelpViewController> weak = sharedAs<HelpViewController>();
    networking.GET(item->url()->absoluteString(), nullptr, NQVResponseTypeJSON)
        .done(
            [weak](const NQVNetworkingResponsePtr& response) {
                auto self = weak.lock();
                if (!self) return;
                // A response without a JSON body still yields a model, built from a null json
                // value, and the table is reloaded with it.
                const nlohmann::json* body = response ? response->bodyJSON() : nullptr;
                self->setDataModel(HelpDataModel::initWithDictionary(body ? *body : nlohmann::json()));
            },
            platform::DispatchQueue::main());
}

void HelpViewController::setDataModel(HelpDataModelPtr dataModel) {
    dataModel_ = std::move(dataModel);
    // Before viewDidLoad there is no table; the model is kept and read when the table first asks
    // for rows.
    if (tableView_) tableView_->reloadData();
}

void HelpViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    setTitle(platform::localizedString("Help"));
    navigationItem().setRightBarButtonItems({});
    // Grouped style; because this screen is both data source and delegate, the table calls back
    // into numberOfRowsInSection, cellForRowAtIndexPath and didSelectRowAtIndexPath.
    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<HelpViewController>();
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    view()->addSubview(tableView_);
    // Below the bars, so that the first section is not covered by the navigation bar.
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    view()->setNeedsUpdateConstraints();
}

void HelpViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // The navigation controller's delegate dresses every screen it shows; this one keeps its own
    // title and no buttons.
    setTitle(platform::localizedString("Help"));
    navigationItem().setRightBarButtonItems({});
}

long HelpViewController::numberOfRowsInSection(ui::TableView&, long) {
    // One row per help section, whichever section is asked about; 0 before a model has arrived.
    return dataModel_ ? static_cast<long>(dataModel_->sections().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> HelpViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // A fresh cell on every call; the reuse identifier is set, but no cell is dequeued here.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default);
    cell->setReuseIdentifier("HelpCell");
    // A row outside the model, for example row 3 when the model has two sections, keeps an empty
    // label but still gets the font and the disclosure arrow.
    if (dataModel_ && indexPath.row() >= 0 && indexPath.row() < static_cast<long>(dataModel_->sections().size())) {
        const auto& section = dataModel_->sections()[static_cast<std::size_t>(indexPath.row())];
        cell->textLabel()->setText(section->displayName().value_or(""));
    }
    cell->textLabel()->setFont(ui::Font::named(kNQVFontName_Light, kSectionNameSize));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void HelpViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Same bounds check as in cell creation, so a selection before the model arrives or outside it
    // does nothing.
    if (!dataModel_ || indexPath.row() < 0 || indexPath.row() >= static_cast<long>(dataModel_->sections().size())) return;
    auto sectionScreen = std::make_shared<HelpSectionViewController>();
    sectionScreen->setDataModel(dataModel_->sections()[static_cast<std::size_t>(indexPath.row())]);
    sectionScreen->setContext(context());
    // Without a navigation controller the section screen is made and configured but never shown.
    if (auto* navigation = navigationController()) navigation->pushViewController(sectionScreen, ui::Animated::Yes);
}

}  // namespace nqv
