#include "Classes/ViewControllers/VideoPlaybackSettingsController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

void VideoPlaybackSettingsController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    setTitle(platform::localizedString("Settings"));
    navigationItem().setRightBarButtonItems({});

    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(tableView_);
    // The top follows the bars above the screen, so that the section header is not covered.
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);

    viewModel_ = std::make_shared<VideoPlaybackSettingsForm>();
    formController_ = std::make_shared<ui::FormController>();
    formController_->setTableView(tableView_);
    formController_->setDelegate(sharedAs<VideoPlaybackSettingsController>());
    formController_->setForm(viewModel_);
    view()->setNeedsUpdateConstraints();
}

void VideoPlaybackSettingsController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // The navigation controller's delegate dresses every screen it shows; this one keeps its own
    // title and no buttons.
    setTitle(platform::localizedString("Settings"));
    navigationItem().setRightBarButtonItems({});
    if (viewModel_) viewModel_->updateSettings();
    if (context() && context()->metrics()) context()->metrics()->onPage(collectMetricsPathItems());
}

}  // namespace nqv
