/*
 * Builds the screen for one package: a title label above an asset table presenter, which is added
 * as a child screen. setItem loads the package's collection through the device session and passes
 * its name to addHeaderWithTitle. If the label does not exist yet, the title is kept in
 * pendingTitle_, and viewDidLoad applies and clears it. The screen acts as the presenter's
 * selection delegate and forwards each request to its own delegate. Play requests that carry no
 * path parts are given this screen's page path.
 */
#include "Classes/ViewControllers/WEVPackageViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include <utility>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ScrollView.hpp"

namespace nqv {

namespace ui = platform::ui;

void WEVPackageViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    auto self = sharedAs<WEVPackageViewController>();
    assetsDelegate_ = std::make_shared<WEVAssetTableViewDelegate>();
    assetsDelegate_->setContext(context());
    // The presenter holds the screen only weakly, so the two do not own each other.
    assetsDelegate_->setDelegate(std::weak_ptr<ItemSelectionDelegate>(self));
    assetsDelegate_->setItem(item());
    assetsDelegate_->setParentItem(parentItem());
    auto& root = *view();
    // The rows write light on dark, so the screen is dark rather than clear.
    root.setStyleClass("browseScreen");
    // Child containment runs in order: add the child, insert its view and lay it out, then call
    // didMoveToParentViewController last.
    addChildViewController(assetsDelegate_);
    auto& table = *assetsDelegate_->view();
    table.setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(assetsDelegate_->view());
    // Clearing the group view lets the dark screen background show through.
    assetsDelegate_->groupView()->setBackgroundColor(ui::Color::clear());

    packageTitle_ = std::make_shared<NQVLabel>();
    packageTitle_->setTranslatesAutoresizingMaskIntoConstraints(false);
    packageTitle_->setLabelType(11);
    packageTitle_->setTextColor(ui::Color::whiteColor());
    root.addSubview(packageTitle_);
    // exchange clears pendingTitle_, so a stored title is applied only once.
    if (pendingTitle_) packageTitle_->setText(*std::exchange(pendingTitle_, std::nullopt));

    // Below the bars that lie over the screen's top.
    ui::pinToTopLayoutGuide(*packageTitle_, topLayoutGuide(), 8);
    ui::pinEdgeToSuperviewEdge(*packageTitle_, ui::Edge::Left, 8);
    ui::pinEdgeToSuperviewEdge(*packageTitle_, ui::Edge::Right, 8);
    // The table starts 8 points below the title and runs full width down to the bottom layout
    // guide.
    ui::pinEdge(table, ui::Edge::Top, ui::Edge::Bottom, *packageTitle_, 8);
    ui::pinEdgeToSuperviewEdge(table, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(table, ui::Edge::Right);
    ui::pinToBottomLayoutGuide(table, bottomLayoutGuide());
    assetsDelegate_->didMoveToParentViewController(this);
    root.setNeedsUpdateConstraints();
}

void WEVPackageViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(std::move(item));
    // Without a context or an item there is no load and the title stays empty.
    if (!context() || !WEVViewController::item()) return;
    std::weak_ptr<WEVPackageViewController> weak = sharedAs<WEVPackageViewController>();
    auto context = this->context();
    auto package = WEVViewController::item();
    context->deviceSession()
        .then([context, package](const QXDeviceSessionPtr& session) { return context->catalog()->loadCollection(package, session); })
        .then(
            [weak](const std::shared_ptr<const CollectionDataModel>& collection) -> None {
                auto self = weak.lock();
                if (!self) return {};
                // A collection with no name, or no collection at all, still sets an empty title
                // and replaces any earlier one.
                self->addHeaderWithTitle(collection ? collection->name().value_or("") : "");
                // The page view is recorded once for each load that finishes while the screen is
                // alive, so every setItem call can record one.
                if (self->context() && self->context()->metrics()) {
                    self->context()->metrics()->onCollectionPage(self->collectMetricsPathItems());
                }
                return {};
            },
            platform::DispatchQueue::main());
}

void WEVPackageViewController::addHeaderWithTitle(const std::string& title) {
    if (!packageTitle_) {
        // The view is not made yet: the title waits for it.
        platform::logMessage(platform::LogLevel::Info, "The package title arrived before its view; it is shown when the view loads");
        // A later early title overwrites an earlier one; only the last is shown.
        pendingTitle_ = title;
        return;
    }
    packageTitle_->setText(title);
    packageTitle_->setNeedsUpdateConstraints();
}

std::shared_ptr<VideoMetricsDetails> WEVPackageViewController::detailsWithPagePath(
    const std::shared_ptr<VideoMetricsDetails>& details) const {
    // Details that already carry path parts are passed on unchanged.
    if (details && details->pathParts()) return details;
    // Otherwise new details are built from this screen's path. Missing details default to the
    // browse-grid location and no preview.
    return VideoMetricsDetails::make(collectMetricsPathItems(), details ? details->playLocation() : NQVMetricsVideoLocationBrowseGrid,
                                     details ? details->isPreview() : false);
}

void WEVPackageViewController::playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    // When the delegate is gone, the request is dropped without notice.
    if (auto selection = delegate()) selection->playVideo(item, preview, detailsWithPagePath(metricsDetails));
}

void WEVPackageViewController::playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                                                 const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (auto selection = delegate()) selection->playVideoForAsset(asset, preview, detailsWithPagePath(metricsDetails));
}

void WEVPackageViewController::itemSelected(const ItemPtr& item, const ItemPtr& fromItem) {
    if (auto selection = delegate()) selection->itemSelected(item, fromItem);
}

void WEVPackageViewController::presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) {
    if (auto selection = delegate()) selection->presentLoadingIndicatorWhileProcessingPromise(promise);
}

ScreenPtr WEVPackageViewController::pushViewController(const ScreenPtr& screen) {
    auto selection = delegate();
    // Gives null when there is no delegate to push the screen.
    return selection ? selection->pushViewController(screen) : nullptr;
}

void WEVPackageViewController::popToViewController(const ScreenPtr& screen, bool animated) {
    if (auto selection = delegate()) selection->popToViewController(screen, animated);
}

ScreenPtr WEVPackageViewController::viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) {
    auto selection = delegate();
    return selection ? selection->viewControllerForItem(item, fromItem) : nullptr;
}

}  // namespace nqv
