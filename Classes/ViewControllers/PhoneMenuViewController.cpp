/*
 * Loads a menu entry's sub-menu for the current viewer and lays it out as a vertical stack of
 * child screens inside a scroll view. viewDidLoad calls loadViewModel, whose promise resolves on
 * the main queue into setViewModel, which stores the model and hands it to buildMenu. buildMenu
 * first takes down the previous stack, so each load replaces the screen's children rather than
 * adding to them. viewDidLayoutSubviews later corrects the scroll view's top inset once the top
 * layout guide has its real length, and a login-dependent menu makes buildMenu subscribe once to
 * the signed-in flag, which calls loadViewModel again on later changes.
 */
#include "Classes/ViewControllers/PhoneMenuViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

// Two chained loads: the context's user session, then the catalog's sub-menu of item for that
// session's current user, or for nullptr when the session is null; the menu is then wrapped in a
// new model.
Promise<std::shared_ptr<PhoneMenuViewModel>> PhoneMenuViewModel::loadMenuViewModelFromItem(
    const std::shared_ptr<ApplicationContext>& context, const ItemPtr& item) {
    using Model = std::shared_ptr<PhoneMenuViewModel>;
    return context->loadUser()
        .then([context, item](const QXSessionPtr& session) {
            return context->catalog()->loadSubMenu(item, session ? session->currentUser() : nullptr);
        })
        .then([](const std::shared_ptr<const NavigationMenuDataModel>& menu) -> Model {
            auto model = std::make_shared<PhoneMenuViewModel>();
            model->menu = menu;
            return model;
        });
}

void PhoneMenuViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    // The stacked screens write light on dark.
    view()->setStyleClass("browseScreen");
    // The stack appears only once the load resolves; until then the view has no scroll view and
    // viewDidLayoutSubviews returns early.
    loadViewModel();
}

void PhoneMenuViewController::viewDidLayoutSubviews() {
    WEVMenuItemViewController::viewDidLayoutSubviews();
    // A stack built before the screen was under its bars took a guide length of 0; the first
    // child keeps clear of the bars once they are known.
    if (!scrollView_) return;
    // Example: a build made while the guide was 0 left inset.top at 0, and the guide is now 64; if
    // the offset y was 0 (at the top), the inset becomes 64 and the offset moves to -64, so the
    // first child sits below the bars, while a scrolled stack keeps its offset.
    auto inset = scrollView_->contentInset();
    if (inset.top == topLayoutGuideLength()) return;
    // This is measured against the old inset, so it must be computed before inset.top is changed.
    const bool atTop = scrollView_->contentOffset().y == -inset.top;
    inset.top = topLayoutGuideLength();
    scrollView_->setContentInset(inset);
    if (atTop) scrollView_->setContentOffset({scrollView_->contentOffset().x, -inset.top});
}

void PhoneMenuViewController::loadViewModel() {
    if (!context() || !item()) return;
    // The pending load holds the screen only weakly; if the screen is gone when it resolves, the
    // model is dropped.
    auto weak = std::weak_ptr<PhoneMenuViewController>(sharedAs<PhoneMenuViewController>());
    PhoneMenuViewModel::loadMenuViewModelFromItem(context(), item())
        .then(
            [weak](const std::shared_ptr<PhoneMenuViewModel>& model) -> None {
                if (auto self = weak.lock()) self->setViewModel(model);
                return {};
            },
            platform::DispatchQueue::main());
}

void PhoneMenuViewController::setViewModel(std::shared_ptr<PhoneMenuViewModel> viewModel) {
    viewModel_ = std::move(viewModel);
    // A null model is stored, but the current stack stays on screen.
    if (viewModel_) buildMenu(*viewModel_);
}

void PhoneMenuViewController::buildMenu(const PhoneMenuViewModel& model) {
    auto& root = *view();
    // Teardown runs in this order: views leave their superview, each child is told it will leave
    // and is removed, and then the lists drop the references held here.
    for (const auto& childView : menuItemViews_) childView->removeFromSuperview();
    // The children of the previous build leave the screen with their views.
    for (const auto& child : menuChildren_) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    menuChildren_.clear();
    if (scrollView_) scrollView_->removeFromSuperview();
    if (spacerView_) spacerView_->removeFromSuperview();
    menuItemViews_.clear();

    // An empty first subview keeps the scroll view from being the first one.
    spacerView_ = std::make_shared<ui::View>(ui::Rect());
    root.addSubview(spacerView_);
    scrollView_ = std::make_shared<ui::ScrollView>();
    scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(scrollView_);
    // The top inset uses the guide as it is now, possibly 0, and the offset of -inset.top starts
    // the content at the inset's edge.
    auto inset = scrollView_->contentInset();
    inset.top = topLayoutGuideLength();
    scrollView_->setContentInset(inset);
    scrollView_->setContentOffset({0, -inset.top});
    ui::pinEdgesToSuperviewEdges(*scrollView_);

    std::shared_ptr<ui::View> previous;
    // With no delegate or no entries, the scroll view stays empty and no child is added.
    auto selection = delegate();
    if (model.menu && model.menu->menuItems() && selection) {
        for (const auto& entry : *model.menu->menuItems()) {
            auto child = selection->viewControllerForItem(entry, item());
            // An entry the delegate cannot turn into a screen is skipped, and previous keeps the
            // last view actually added.
            if (!child) continue;
            addChildViewController(child);
            menuChildren_.push_back(child);
            auto childView = child->view();
            childView->setTranslatesAutoresizingMaskIntoConstraints(false);
            menuItemViews_.push_back(childView);
            scrollView_->addSubview(childView);
            ui::pinEdgeToSuperviewEdge(*childView, ui::Edge::Left);
            ui::pinEdgeToSuperviewEdge(*childView, ui::Edge::Right);
            ui::matchDimension(*childView, ui::Dimension::Width, ui::Dimension::Width, root);
            auto parameters = entry->viewParameters();
            // Only an entry whose parameters say grow may be taller than the root view; every
            // other child is capped at the root's height.
            if (!parameters || !parameters->grow()) {
                ui::matchDimension(*childView, ui::Dimension::Height, ui::Dimension::Height, root, 0, 1,
                                   ui::LayoutRelation::LessOrEqual);
            }
            // Each child snaps below the one before it, and the first is pinned to the top;
            // pinning the last to the bottom then gives the scroll view its content height.
            if (previous) {
                autoSnapBelowView(*childView, *previous);
            } else {
                ui::pinEdgeToSuperviewEdge(*childView, ui::Edge::Top);
            }
            child->didMoveToParentViewController(this);
            previous = childView;
        }
    }
    if (previous) ui::pinEdgeToSuperviewEdge(*previous, ui::Edge::Bottom);
    root.setNeedsUpdateConstraints();

    // observingSignedIn_ keeps the screen to a single subscription across rebuilds, and a later
    // rebuild with a menu that does not depend on login keeps the existing one.
    if (model.menu && model.menu->conditionalOnLoginState() && !observingSignedIn_ && context()) {
        observingSignedIn_ = true;
        auto weak = std::weak_ptr<PhoneMenuViewController>(sharedAs<PhoneMenuViewController>());
        // The flag lives on the heap so that clearing it inside the closure persists across its
        // calls.
        auto first = std::make_shared<bool>(true);
        signedInObservation_ = context()->signedIn().observe([weak, first](const bool&) {
            // The value current when the observation starts changes nothing.
            if (*first) {
                *first = false;
                return;
            }
            if (auto self = weak.lock()) self->loadViewModel();
        });
    }
}

}  // namespace nqv
