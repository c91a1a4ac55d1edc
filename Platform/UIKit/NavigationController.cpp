/*
 * Runs a stack of child controllers under a NavigationBar. Every stack change (set, push, pop or
 * pop-to) builds a new stack and goes through transition. transition first ends any running
 * transition. It then finds the added and removed screens, begins their parent and appearance
 * changes, and shows the new top. Anything that must wait is kept in pendingFinish_, which runs at
 * once or when a run-loop timer fires. Layout flows from ContainerView::layoutSubviews into
 * layoutContent, which places the bar under the top layout guide and sizes the top child to the
 * content view.
 */
#include "Platform/UIKit/NavigationController.hpp"

#include <algorithm>

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Device.hpp"

namespace platform::ui {

class NavigationController::ContainerView : public ViewControllerView {
public:
    using ViewControllerView::ViewControllerView;
    std::string className() const override { return "NavigationControllerView"; }
    // The container relays its own layout to its owning controller, so resizing the view also
    // refits the bar and the top child.
    void layoutSubviews() override {
        ViewControllerView::layoutSubviews();
        if (auto* owner = static_cast<NavigationController*>(ViewController::viewControllerForView(*this).get())) {
            owner->layoutContent();
        }
    }
};

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // A null root leaves the stack empty.
    if (root) stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() {
    // Cancels the scheduled end of a running transition.
    if (pendingToken_) RunLoop::main().cancelScheduled(pendingToken_);
}

void NavigationController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::main().bounds());
    container->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    setView(container);
    contentView_ = std::make_shared<View>(container->bounds());
    contentView_->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    // The content view goes in before the bar, so children added to it stay beneath the bar.
    container->addSubview(contentView_);
    container->addSubview(std::static_pointer_cast<View>(bar_ ? bar_ : (bar_ = std::make_shared<NavigationBar>())));
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The action holds the controller weakly, because the controller owns the bar that stores it.
    // The root is never popped.
    bar_->setBackAction([weakSelf] {
        if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock())) {
            if (self->stack_.size() > 1) self->popViewController(Animated::Yes);
        }
    });
    // Screens given before the view existed become children now.
    Stack initial = std::move(stack_);
    // A moved-from vector is only valid, not surely empty. Clearing it makes transition see every
    // screen as added and the top as changed.
    stack_.clear();
    transition(std::move(initial), Animated::No);
}

NavigationBar& NavigationController::navigationBar() {
    // Loading the view guarantees bar_ exists before it is dereferenced.
    view();
    return *bar_;
}

// The animated flag is ignored; hiding only changes layout.
void NavigationController::setNavigationBarHidden(bool hidden, Animated) {
    barHidden_ = hidden;
    layoutContent();
}

double NavigationController::childTopInset() const { return topLayoutGuideLength() + (barHidden_ ? 0 : NavigationBar::kHeight); }

void NavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    Rect area = view_->bounds();
    contentView_->setFrame(area);
    // The bar sits just below the top layout guide and stays kHeight tall; childTopInset adds that
    // height only while it is shown.
    bar_->setFrame(Rect(area.minX(), area.minY() + topLayoutGuideLength(), area.width(), NavigationBar::kHeight));
    bar_->setHidden(barHidden_);
    if (auto top = topViewController()) {
        top->setLayoutGuideLengths(childTopInset(), 0);
        // The frame is set only while the top view is in the content view, so a view taken out
        // elsewhere is left alone.
        if (top->view_ && top->view_->superview() == contentView_.get()) top->view_->setFrame(contentView_->bounds());
    }
}

void NavigationController::layoutGuidesDidChange() { layoutContent(); }

void NavigationController::updateBar() {
    if (!bar_) return;
    auto top = topViewController();
    std::shared_ptr<NavigationItem> below;
    // The screen just below the top names the back button.
    if (stack_.size() > 1) below = stack_[stack_.size() - 2]->navigationItemPointer();
    bar_->showItems(top ? top->navigationItemPointer() : nullptr, below);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    auto top = topViewController();
    // Only the top screen, and only once its view is actually in the content view, receives
    // forwarded appearance calls.
    if (top && top->isViewLoaded() && contentView_ && top->view_->isDescendantOf(contentView_.get())) return {top};
    return {};
}

void NavigationController::willBeginAppearing(bool animated) {
    if (auto top = topViewController()) {
        // This is how the delegate hears willShow for the current top when the controller itself
        // appears.
        if (auto strongDelegate = delegate()) strongDelegate->willShowViewController(*this, *top, animated);
    }
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    // An empty stack gives null, even if something is presented.
    if (!top) return nullptr;
    if (auto presented = presentedViewController()) return presented;
    return top;
}

void NavigationController::setViewControllers(Stack screens, Animated animated) {
    // Null entries are dropped; the rest keep their order.
    screens.erase(std::remove(screens.begin(), screens.end(), nullptr), screens.end());
    transition(std::move(screens), animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& screen, Animated animated) {
    if (!screen) return;
    // A screen already in the stack is rejected with a warning rather than pushed twice.
    if (std::find(stack_.begin(), stack_.end(), screen) != stack_.end()) {
        logFormat(LogLevel::Warning, "Pushing {} that is already in the navigation stack; ignored", screen->className());
        return;
    }
    Stack next = stack_;
    next.push_back(screen);
    transition(std::move(next), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(Animated animated) {
    // With fewer than two screens nothing is popped, so the root always stays.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    Stack next(stack_.begin(), stack_.end() - 1);
    transition(std::move(next), animated);
    return popped;
}

NavigationController::Stack NavigationController::popToRootViewController(Animated animated) {
    if (stack_.size() < 2) return {};
    // Delegates to popToViewController with the root, so it returns every screen above the root.
    return popToViewController(*stack_.front(), animated);
}

NavigationController::Stack NavigationController::popToViewController(const ViewController& screen, Animated animated) {
    // Screens are matched by address.
    auto found = std::find_if(stack_.begin(), stack_.end(), [&](const auto& item) { return item.get() == &screen; });
    if (found == stack_.end()) return {};
    // The popped screens are returned bottom to top. Asking for the current top pops nothing and
    // returns empty.
    Stack popped(found + 1, stack_.end());
    if (popped.empty()) return {};
    Stack next(stack_.begin(), found + 1);
    transition(std::move(next), animated);
    return popped;
}

void NavigationController::finishPendingTransition() {
    if (pendingToken_) {
        RunLoop::main().cancelScheduled(pendingToken_);
        pendingToken_ = 0;
    }
    // The finish is taken out and cleared before it runs. Then isTransitioning() is already false
    // during it, and a transition started from inside it cannot run this one again. The explicit
    // null is needed because a moved-from function is left in an unspecified state.
    auto finish = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    if (finish) finish();
}

void NavigationController::transition(Stack newStack, Animated animated) {
    // Ending the previous transition first keeps two transitions from ever overlapping. Example: a
    // pop right after an animated push completes the push at once.
    finishPendingTransition();
    if (!isViewLoaded()) {
        // Nothing is shown yet, but the screens are children at once, so that a pushed screen
        // knows its navigation controller before anything loads; loadView shows the top one.
        for (const auto& screen : stack_) {
            if (std::find(newStack.begin(), newStack.end(), screen) != newStack.end()) continue;
            screen->willMoveToParentViewController(nullptr);
            screen->removeFromParentViewController();
        }
        stack_ = std::move(newStack);
        for (const auto& screen : stack_) {
            // Screens that are already children are not added a second time.
            if (screen->parent_.lock().get() == this) continue;
            addChildViewController(screen);
            screen->didMoveToParentViewController(this);
        }
        return;
    }
    // Needs the controller to be owned by a shared_ptr.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    auto oldTop = topViewController();
    Stack added;
    Stack removed;
    // Added and removed screens are found by pointer comparison between the old and new stacks;
    // screens kept in both are untouched.
    for (const auto& screen : newStack) {
        if (std::find(stack_.begin(), stack_.end(), screen) == stack_.end()) added.push_back(screen);
    }
    for (const auto& screen : stack_) {
        if (std::find(newStack.begin(), newStack.end(), screen) == newStack.end()) removed.push_back(screen);
    }
    for (const auto& screen : added) {
        addChildViewController(screen);
        screen->movingToParent_ = true;
    }
    for (const auto& screen : removed) {
        screen->willMoveToParentViewController(nullptr);
        screen->movingFromParent_ = true;
    }
    stack_ = std::move(newStack);
    auto newTop = topViewController();
    // Animation and appearance calls apply only while this controller is appearing or has
    // appeared; otherwise everything ends synchronously.
    bool onScreen = appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing;
    bool animatedFlag = isAnimated(animated) && onScreen;
    bool topChanged = newTop != oldTop;

    if (topChanged && newTop) {
        // The new top's view is loaded before the delegate's willShow, which fixes the order
        // viewDidLoad -> willShow -> will(Dis)Appear.
        newTop->view();
        if (onScreen) {
            if (auto strongDelegate = delegate()) strongDelegate->willShowViewController(*this, *newTop, animatedFlag);
        }
    }
    if (topChanged && onScreen) {
        if (oldTop) oldTop->beginAppearanceTransition(false, animatedIf(animatedFlag));
        if (newTop) newTop->beginAppearanceTransition(true, animatedIf(animatedFlag));
    }
    if (topChanged && newTop) {
        newTop->setLayoutGuideLengths(childTopInset(), 0);
        auto& childView = newTop->view();
        // The new top is added over the old one, whose view stays in place until the finish
        // removes it.
        childView->setFrame(contentView_->bounds());
        childView->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
        contentView_->addSubview(childView);
    }
    updateBar();

    std::weak_ptr<ViewController> weakSelf = self;
    // The finish keeps the screens that leave alive on purpose until their transition has ended.
    pendingFinish_ = [weakSelf, oldTop, newTop, added, removed, onScreen, topChanged, animatedFlag] {
        auto strongSelf = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        // The old view is removed only while it is still in this content view, or when the
        // controller is gone. A view that was already reused elsewhere is left in place.
        if (topChanged && oldTop && oldTop->view_ && (!strongSelf || oldTop->view_->superview() == strongSelf->contentView_.get())) {
            oldTop->view_->removeFromSuperview();
        }
        if (topChanged && onScreen) {
            if (oldTop) oldTop->endAppearanceTransition();
            if (newTop) newTop->endAppearanceTransition();
        }
        // Screens that leave are unparented only here, after their disappearance ends. The
        // closure's copies keep them alive until then.
        for (const auto& screen : removed) {
            screen->removeFromParentViewController();
            screen->movingFromParent_ = false;
        }
        // Without the controller, added screens never get didMove and the delegate is not told.
        if (!strongSelf) return;
        for (const auto& screen : added) {
            screen->didMoveToParentViewController(strongSelf.get());
            screen->movingToParent_ = false;
        }
        if (topChanged && onScreen && newTop) {
            if (auto strongDelegate = strongSelf->delegate()) strongDelegate->didShowViewController(*strongSelf, *newTop, animatedFlag);
        }
    };
    // Example: an on-screen animated push of B onto [A] ends after kTransitionDuration with A's
    // view removed, A viewDidDisappear, B viewDidAppear, B didMove and then didShow.
    if (animatedFlag && topChanged) {
        pendingToken_ = RunLoop::main().schedule(kTransitionDuration, [weakSelf] {
            if (auto strongSelf = std::static_pointer_cast<NavigationController>(weakSelf.lock())) {
                // The token is cleared first, so finishPendingTransition does not cancel the timer
                // that is firing now.
                strongSelf->pendingToken_ = 0;
                strongSelf->finishPendingTransition();
            }
        });
    } else {
        // Here the whole transition, delegate calls included, completes before transition returns.
        finishPendingTransition();
    }
}

}  // namespace platform::ui
