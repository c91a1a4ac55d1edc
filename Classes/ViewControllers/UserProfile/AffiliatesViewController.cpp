/*
 * Shows the selected country's providers in a table fed by the view model's list, and passes taps
 * back to it. viewDidLoad builds the layout and ties the busy indicator to the view model.
 * viewWillAppear reloads the list; only when that load resolves are the remembered choice applied,
 * the table reloaded and the "NQV" row scrolled to. The view model must be set before the view
 * loads for the indicator to work, and before the screen appears for any rows to show.
 */
#include "Classes/ViewControllers/UserProfile/AffiliatesViewController.hpp"

#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Font.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

using namespace platform::ui;

namespace {
constexpr const char* kAffiliateCell = "AffiliateCell";
}

void AffiliatesViewController::viewDidLoad() {
    WEVLoginViewController::viewDidLoad();
    recordPage("Provider Selection", NQVMetricsRegistrationPointProviderSelectionPage);
    if (QXCountryExtensions::countries().size() == 1) navigationItem().setHidesBackButton(true);
    navigationItem().setTitle(platform::localizedString("Sign In"));
    View& root = *view();
    auto label = NQVLabel::createFormParagraphLabel();
    label->setText(platform::localizedString("Choose your television provider, log in and enjoy NQV QX."));
    tableView_ = makeAutoLayoutView<TableView>(TableViewStyle::Plain);
    auto self = sharedAs<AffiliatesViewController>();
    // The aliasing constructor shares ownership with the controller while pointing at its delegate
    // and data-source bases, so the table holds the same object that the controller's shared
    // pointer owns.
    tableView_->setDelegate(std::shared_ptr<TableViewDelegate>(self, static_cast<TableViewDelegate*>(this)));
    tableView_->setDataSource(std::shared_ptr<TableViewDataSource>(self, static_cast<TableViewDataSource*>(this)));
    tableView_->registerClass(ViewClass::of<TableViewCell>(), kAffiliateCell);
    root.addSubview(label);
    root.addSubview(tableView_);
    pinEdgeToSuperviewEdge(*label, Edge::Left, 16);
    pinEdgeToSuperviewEdge(*label, Edge::Right, 16);
    pinToTopLayoutGuide(*label, topLayoutGuide(), 20);
    label->setContentHuggingPriority(750, LayoutAxis::Vertical);
    // The table fills the root below the label, 20 points under it; the label's raised vertical
    // hugging keeps it at its text height.
    pinEdgesToSuperviewEdgesExcluding(*tableView_, {}, Edge::Top);
    pinEdge(*tableView_, Edge::Top, Edge::Bottom, *label, 20);

    if (viewModel_) showLoadingWhile(viewModel_->showBusy());
}

void AffiliatesViewController::viewWillAppear(bool animated) {
    WEVLoginViewController::viewWillAppear(animated);
    if (!viewModel_) return;
    std::weak_ptr<AffiliatesViewController> weak = sharedAs<AffiliatesViewController>();
    viewModel_->loadAffiliates(context()).done([weak](const None&) {
        auto self = weak.lock();
        if (!self) return;
        // The remembered provider is chosen only after the list has loaded, so each appearance can
        // set the choice again.
        self->viewModel_->autoSelectAffiliateIfPossible();
        self->tableView_->reloadData();
        const auto& affiliates = self->viewModel_->affiliates();
        // Only the first row whose code is NQV's is scrolled to the top; when there is none, the
        // table stays where it is.
        for (std::size_t row = 0; row < affiliates.size(); ++row) {
            if (affiliates[row] && affiliates[row]->code() == std::optional<std::string>(kAffiliateCode_NQV)) {
                self->tableView_->scrollToRowAtIndexPath(IndexPath::forRow(static_cast<long>(row), 0),
                                                         TableViewScrollPosition::Top, Animated::Yes);
                break;
            }
        }
    });
    // This runs at once, not after the load, so a row left selected from the last visit is cleared
    // without animation.
    if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRow(*selected, Animated::No);
}

long AffiliatesViewController::numberOfRowsInSection(TableView&, long) {
    // Without a view model the table has no rows, so cellForRowAtIndexPath is not asked for any.
    return viewModel_ ? static_cast<long>(viewModel_->affiliates().size()) : 0;
}

std::shared_ptr<TableViewCell> AffiliatesViewController::cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kAffiliateCell, indexPath);
    cell->textLabel()->setFont(Font::named(kNQVFontName_Light, 18));
    cell->setAlpha(0.8);
    const auto& affiliates = viewModel_->affiliates();
    const auto row = static_cast<std::size_t>(indexPath.row());
    // A row past the list's end, or a null entry, gets no text set; a missing name shows as empty
    // text.
    if (row < affiliates.size() && affiliates[row]) cell->textLabel()->setText(affiliates[row]->name().value_or(std::string()));
    return cell;
}

void AffiliatesViewController::didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (viewModel_ && row < viewModel_->affiliates().size()) {
        auto affiliate = viewModel_->affiliates()[row];
        // The metric carries the provider's name, or an empty string when it has none.
        recordPage("Provider Selection", NQVMetricsRegistrationPointProviderButtonProviderSelectionPage,
                   affiliate && affiliate->name() ? *affiliate->name() : std::string());
        // Setting the property is how the choice leaves this screen; observers of
        // selectedAffiliate act on it.
        viewModel_->selectedAffiliate().set(affiliate);
    }
    table.deselectRow(indexPath, Animated::Yes);
}

}  // namespace nqv
