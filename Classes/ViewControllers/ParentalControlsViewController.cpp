#include "Classes/ViewControllers/ParentalControlsViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"

namespace nqv {

namespace ui = platform::ui;
using platform::localizedString;

void ParentalControlsViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    setTitle(localizedString("Parental Controls"));
    navigationItem().setRightBarButtonItems({});

    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(tableView_);
    // The top follows the bars above the screen, so that the first section header is not covered.
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);

    viewModel_ = ParentalControlsViewModel::make(context());
    std::weak_ptr<ParentalControlsViewController> weak = sharedAs<ParentalControlsViewController>();
    // A failed refresh leaves the table empty, without a message.
    viewModel_->promise().done(
        [weak](const None&) {
            if (auto self = weak.lock()) self->formIsReady();
        },
        [](const platform::ErrorPtr&) {}, platform::DispatchQueue::main());
    view()->setNeedsUpdateConstraints();
}

void ParentalControlsViewController::formIsReady() {
    formController_ = std::make_shared<ui::FormController>();
    formController_->setTableView(tableView_);
    formController_->setDelegate(sharedAs<ParentalControlsViewController>());
    formController_->setForm(viewModel_->form());
    viewModel_->updateFormForUser();
    tableView_->reloadData();
    initializeBindings();
}

void ParentalControlsViewController::initializeBindings() {
    std::weak_ptr<ParentalControlsViewController> weak = sharedAs<ParentalControlsViewController>();
    bindings_.push_back(viewModel_->showBusy().observe([weak](const bool& busy) {
        auto self = weak.lock();
        if (!self) return;
        if (busy) {
            ui::ProgressOverlay::show(*self->view(), ui::Animated::Yes, localizedString("Saving"));
        } else {
            ui::ProgressOverlay::hideAll(*self->view(), ui::Animated::Yes);
        }
    }));
    auto& form = *viewModel_->form();
    for (auto* rating : {&form.mainAccountTheatricalRating, &form.mainAccountTVRating, &form.subAccountTheatricalRating,
                         &form.subAccountTVRating}) {
        // The value the form opens with is dropped before the throttle: dropped after it, it would
        // take with it a change made within the first second.
        bindings_.push_back(rating->signal().distinctUntilChanged().skip(1).throttle(kSaveThrottleSeconds).subscribe(
            [weak](const long&) {
                if (auto self = weak.lock()) self->saveSettings();
            }));
    }
}

void ParentalControlsViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // The navigation controller's delegate dresses every screen it shows; this one has no buttons.
    setTitle(localizedString("Parental Controls"));
    navigationItem().setRightBarButtonItems({});
    // On a tablet the screen stands alone in the right column for an item made without a title,
    // so it has no page name to record; asking anyway would throw and cut the hand-off short.
    auto path = collectMetricsPathItems();
    if (!path.empty() && context() && context()->metrics()) context()->metrics()->onPage(path);
    tableView_->reloadData();
}

bool ParentalControlsViewController::handleAction(const std::string& action, ui::View*) {
    if (action != "changePinAction") return false;
    changePinAction();
    return true;
}

void ParentalControlsViewController::changePinAction() {
    auto change = std::make_shared<ItemIdentifier>();
    change->setViewType(std::string(kViewTypeChangePasscode));
    if (auto receiver = delegate()) receiver->itemSelected(change, nullptr);
}

void ParentalControlsViewController::saveSettings() {
    if (viewModel_) viewModel_->saveSettings();
}

}  // namespace nqv
