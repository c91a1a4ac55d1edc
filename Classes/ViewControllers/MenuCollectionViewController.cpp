/*
 * Builds a menu entry's screen from a header label and a child asset-group screen, which is chosen
 * by the entry's view parameters and laid out with constraints. viewDidLoad decides the
 * orientation, asks the factory for the child and configures it through its
 * WEVAssetGroupDisplayProtocol side, then pins the header above it. A horizontal entry sizes its
 * tiles from the image-kind master list. A vertical one can make its height follow the list's
 * content height. Afterwards, viewWillAppear and setContext keep the child's inset and context
 * current.
 */
#include "Classes/ViewControllers/MenuCollectionViewController.hpp"

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/ViewControllers/WEVAssetGroupDisplayFactory.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ScrollView.hpp"

namespace nqv {

namespace ui = platform::ui;

bool MenuCollectionViewController::isVertical() const {
    auto parameters = item() ? item()->viewParameters() : nullptr;
    // No parameters, or a scrollDirection of 0, means vertical; any other value means horizontal.
    return !parameters || parameters->scrollDirection() == 0;
}

WEVAssetGroupDisplayProtocol* MenuCollectionViewController::presenter() const {
    // Null until viewDidLoad sets assetsDelegate_, or when the factory's screen lacks the
    // protocol.
    return dynamic_cast<WEVAssetGroupDisplayProtocol*>(assetsDelegate_.get());
}

void MenuCollectionViewController::configureCellSizesFromItem(const ItemPtr& entry) {
    // Reset to the 320 x 244 defaults first, so that an entry without a known cell kind does not
    // keep sizes from an earlier call.
    itemHeight_ = kCellHeight;
    itemWidth_ = kCellWidth;
    auto parameters = entry ? entry->viewParameters() : nullptr;
    if (!parameters || !parameters->cell()) return;
    auto master = ImageList::masterList();
    auto kind = master ? master->assetWithIdentifier(parameters->cell()) : nullptr;
    if (!kind) return;
    itemWidth_ = kind->size().width;
    // 44 points are added to the kind's height; for example, a 200 x 150 kind gives tiles 200 wide
    // and 194 high.
    itemHeight_ = kind->size().height + 44;
}

void MenuCollectionViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    auto& root = *view();
    root.setTranslatesAutoresizingMaskIntoConstraints(false);
    const bool vertical = isVertical();
    assetsDelegate_ = WEVAssetGroupDisplayFactory::displayDelegateFor(item() ? item()->viewParameters() : nullptr);
    auto* group = presenter();
    if (!vertical) {
        configureCellSizesFromItem(item());
        // Only the horizontal row gets a fixed tile size; a vertical list keeps the presenter's
        // own sizing.
        group->setPreferredCellSize(ui::Size{itemWidth_, itemHeight_});
    }
    group->setContext(context());
    group->setDelegate(WEVViewController::delegate());
    group->setParentItem(item());
    group->setItem(item());

    headerLabel_ = std::make_shared<NQVLabel>();
    headerLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    headerLabel_->setLabelType(3);
    auto entry = menuItem();
    headerLabel_->setText(entry ? entry->title().value_or("") : "");
    headerLabel_->setInsets(ui::EdgeInsets{4, 4, 4, 4});
    root.addSubview(headerLabel_);

    // Containment order: the child is added before its view joins the hierarchy, and it is told
    // didMoveToParentViewController only after its constraints are in place.
    addChildViewController(assetsDelegate_);
    auto& groupRoot = *assetsDelegate_->view();
    root.addSubview(assetsDelegate_->view());

    auto parameters = item() ? item()->viewParameters() : nullptr;
    // When showTitle is false the header collapses to zero height, so the group starts at the top.
    if (parameters && !parameters->showTitle()) ui::setDimension(*headerLabel_, ui::Dimension::Height, 0);
    ui::pinEdgeToSuperviewEdge(*headerLabel_, ui::Edge::Top);
    ui::pinEdgeToSuperviewEdge(*headerLabel_, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(*headerLabel_, ui::Edge::Right);
    groupRoot.setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::pinEdge(groupRoot, ui::Edge::Top, ui::Edge::Bottom, *headerLabel_);
    ui::pinEdgeToSuperviewEdge(groupRoot, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(groupRoot, ui::Edge::Right);
    ui::pinEdgeToSuperviewEdge(groupRoot, ui::Edge::Bottom);

    if (vertical) {
        ui::matchDimension(groupRoot, ui::Dimension::Width, ui::Dimension::Width, root);
        if (parameters && parameters->grow()) {
            auto scroll = group->groupView();
            // Starts at the current content height plus 16 and then follows it, since the
            // subscription resets the constant on each content-size change. The weak capture means
            // a closure outliving the constraint does nothing.
            growConstraint_ = ui::setDimension(*scroll, ui::Dimension::Height, scroll->contentSize().height + 16);
            std::weak_ptr<ui::LayoutConstraint> weakConstraint = growConstraint_;
            contentSizeObservation_ = scroll->contentSizeSignal().subscribe([weakConstraint](const ui::Size& size) {
                if (auto constraint = weakConstraint.lock()) constraint->setConstant(size.height + 16);
            });
        }
    } else {
        // Horizontal: the group is exactly one tile high, and a right inset of one tile width adds
        // scrollable room past the last tile.
        ui::setDimension(groupRoot, ui::Dimension::Height, itemHeight_);
        group->groupView()->setContentInset(ui::EdgeInsets{0, 0, 0, itemWidth_});
    }
    assetsDelegate_->didMoveToParentViewController(this);
    root.setNeedsUpdateConstraints();
}

void MenuCollectionViewController::viewWillAppear(bool animated) {
    WEVMenuItemViewController::viewWillAppear(animated);
    if (auto* group = presenter(); group && isVertical()) {
        // A vertical list's top inset is recomputed each time the screen appears, replacing any
        // inset set before.
        group->groupView()->setContentInset(ui::EdgeInsets{scrollableContentTopInset(), 0, 0, 0});
    }
}

void MenuCollectionViewController::setContext(std::shared_ptr<ApplicationContext> context) {
    WEVMenuItemViewController::setContext(context);
    // Before viewDidLoad there is no presenter, so only the base keeps the context, and
    // viewDidLoad passes it on.
    if (auto* group = presenter()) group->setContext(context);
}

}  // namespace nqv
