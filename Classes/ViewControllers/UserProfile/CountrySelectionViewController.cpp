/*
 * Shows the view model's countries as a one-section table under a centred title, and writes a
 * tapped row into the view model's selectedCountry property. viewDidLoad builds the views and
 * registers the controller as the table's delegate and data source. viewWillAppear redraws from
 * the current list, asks the model to load, and redraws again once that load is fulfilled. Row
 * count, cell text and selection all read the same countries() vector, so they agree on indexes.
 */
#include "Classes/ViewControllers/UserProfile/CountrySelectionViewController.hpp"

#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Font.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

using namespace platform::ui;

namespace {
// Reuse identifier shared by registerClass in viewDidLoad and dequeueReusableCell in
// cellForRowAtIndexPath; both calls must name the same identifier.
constexpr const char* kCountryListCell = "CountryListCell";
}

void CountrySelectionViewController::viewDidLoad() {
    WEVLoginViewController::viewDidLoad();
    View& root = *view();
    auto title = makeAutoLayoutView<NQVLabel>();
    title->setLabelType(20);
    title->setTextAlignment(TextAlignment::Center);
    title->setText(platform::localizedString("Select Country"));
    tableView_ = makeAutoLayoutView<TableView>(TableViewStyle::Plain);
    auto self = sharedAs<CountrySelectionViewController>();
    // Aliasing shared_ptrs: each shares the controller's ownership but points at one interface
    // base, so what the table holds counts toward the whole controller rather than a separate
    // object.
    tableView_->setDelegate(std::shared_ptr<TableViewDelegate>(self, static_cast<TableViewDelegate*>(this)));
    tableView_->setDataSource(std::shared_ptr<TableViewDataSource>(self, static_cast<TableViewDataSource*>(this)));
    tableView_->registerClass(ViewClass::of<TableViewCell>(), kCountryListCell);
    root.addSubview(title);
    root.addSubview(tableView_);
    pinEdgeToSuperviewEdge(*title, Edge::Left);
    pinEdgeToSuperviewEdge(*title, Edge::Right);
    pinToTopLayoutGuide(*title, topLayoutGuide());
    title->setContentHuggingPriority(750, LayoutAxis::Vertical);
    // The table fills the left, right and bottom of the view; its top is pinned 20 points under
    // the title instead.
    pinEdgesToSuperviewEdgesExcluding(*tableView_, {}, Edge::Top);
    pinEdge(*tableView_, Edge::Top, Edge::Bottom, *title, 20);

    // Ties the loading indicator to showBusy, which loadCountries raises before the request and
    // lowers on success. With no model at this point no indicator is bound, even if a model is set
    // later.
    if (viewModel_) showLoadingWhile(viewModel_->showBusy());
}

void CountrySelectionViewController::viewWillAppear(bool animated) {
    WEVLoginViewController::viewWillAppear(animated);
    // Redraws first from the list the model already holds, so a return visit shows the earlier
    // countries while the new load runs.
    tableView_->reloadData();
    if (!viewModel_) return;
    // Weak, so a load finishing after the controller is gone does nothing and does not keep it
    // alive.
    std::weak_ptr<CountrySelectionViewController> weak = sharedAs<CountrySelectionViewController>();
    viewModel_->loadCountries(context()).done([weak](const None&) {
        if (auto self = weak.lock()) self->tableView_->reloadData();
    });
}

long CountrySelectionViewController::numberOfRowsInSection(TableView&, long) {
    // Zero rows without a model, so no cell is requested then.
    return viewModel_ ? static_cast<long>(viewModel_->countries().size()) : 0;
}

std::shared_ptr<TableViewCell> CountrySelectionViewController::cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCountryListCell, indexPath);
    cell->textLabel()->setFont(Font::named(kNQVFontName_Light, 18));
    cell->setAlpha(0.8);
    const auto& countries = viewModel_->countries();
    const auto row = static_cast<std::size_t>(indexPath.row());
    // A null entry or a row past the list sets no text; a country without a name gets an empty
    // string.
    if (row < countries.size() && countries[row]) cell->textLabel()->setText(countries[row]->name.value_or(std::string()));
    return cell;
}

void CountrySelectionViewController::didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row());
    // Setting selectedCountry notifies whoever observes it. An out-of-range row sets nothing, but
    // the row is deselected in every case.
    if (viewModel_ && row < viewModel_->countries().size()) viewModel_->selectedCountry().set(viewModel_->countries()[row]);
    table.deselectRow(indexPath, Animated::Yes);
}

}  // namespace nqv
