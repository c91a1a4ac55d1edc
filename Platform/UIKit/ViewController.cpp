/*
 * Runs screen controllers: each one lazily loads and owns a root view, keeps a parent/child tree,
 * drives appearance callbacks through the Appearing, Appeared, Disappearing and Disappeared
 * states, and presents or dismisses screens over a window. A side table maps each controller's
 * view back to it, so the root view's layout and window hooks and action dispatch up the view tree
 * can reach it. Each transition is a begin call and an end call. Begin records the animated flag;
 * end runs at once or after kTransitionDuration on the main run loop. Both recurse into the
 * children whose views are inside the controller's view. Presentation state lives on the topmost
 * ancestor of the parent chain.
 */
#include "Platform/UIKit/ViewController.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/SplitViewController.hpp"
#include "Platform/UIKit/ViewSideTable.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {

namespace {
// Maps a view to the controller that holds it as its view, weakly, so a view never keeps its
// controller alive; setView and the destructor keep the entries current.
ViewSideTable<std::weak_ptr<ViewController>>& viewOwners() {
    static ViewSideTable<std::weak_ptr<ViewController>> table;
    return table;
}

// Behind a form sheet on a tablet: dims the screen and takes the touches outside the sheet.
class DimmingView : public View {
public:
    std::string className() const override { return "DimmingView"; }
};
}  // namespace

// ---- Root view ------------------------------------------------------------------------------

void ViewControllerView::layoutSubviews() {
    // The owner is locked once so that both hooks reach the same controller even if the weak link
    // empties during layout.
    auto owner = owner_.lock();
    if (owner) owner->viewWillLayoutSubviews();
    View::layoutSubviews();
    if (owner) owner->viewDidLayoutSubviews();
}

// With a live owner, the base View::updateConstraints is not called here; updateViewConstraints
// decides what runs instead.
void ViewControllerView::updateConstraints() {
    if (auto owner = owner_.lock()) {
        owner->updateViewConstraints();
    } else {
        View::updateConstraints();
    }
}

void ViewControllerView::willMoveToWindow(Window* newWindow) {
    View::willMoveToWindow(newWindow);
    auto owner = owner_.lock();
    // Only a free-standing controller whose view is leaving every window (newWindow null) starts
    // disappearing here; the matching end comes in didMoveToWindow.
    if (!owner || newWindow || !owner->isFreeStanding()) return;
    owner->beginAppearanceTransition(false, Animated::No);
}

void ViewControllerView::didMoveToWindow() {
    View::didMoveToWindow();
    auto owner = owner_.lock();
    if (!owner || !owner->isFreeStanding()) return;
    // Entering a window starts an appearance; leaving one found a disappearance already begun in
    // willMoveToWindow. In both cases the end call below completes it, and it returns at once when
    // no transition is in progress.
    if (window()) owner->beginAppearanceTransition(true, Animated::No);
    owner->endAppearanceTransition();
}

// ---- View -----------------------------------------------------------------------------------

ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController() {
    // Drops the side-table entry so the view no longer maps to this dying controller.
    if (view_) viewOwners().erase(*view_);
}

const std::shared_ptr<View>& ViewController::view() {
    // The view loads once: after loadView, and the plain-view fallback when loadView sets none,
    // view_ is not null, so viewDidLoad runs only on the first access.
    if (!view_) {
        loadView();
        if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    auto root = std::make_shared<ViewControllerView>(Screen::main().bounds());
    root->owner_ = weak_from_this();
    // The flexible width and height keep the root view sized to its superview when autoresizing.
    root->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    setView(root);
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view is unregistered first, so it no longer maps to this controller once replaced; a
    // null view leaves the controller with no entry.
    if (view_) viewOwners().erase(*view_);
    view_ = std::move(view);
    if (!view_) return;
    viewOwners().valueFor(*view_) = weak_from_this();
    // A root view made elsewhere gets its owner here too, so its layout and window hooks call back
    // into this controller.
    if (auto* root = dynamic_cast<ViewControllerView*>(view_.get())) root->owner_ = weak_from_this();
}

void ViewController::updateViewConstraints() {
    // Only a ViewControllerView root has anything done here; any other view is left alone.
    if (auto* root = dynamic_cast<ViewControllerView*>(view_.get())) root->updateOwnConstraints();
}

std::shared_ptr<ViewController> ViewController::viewControllerForView(const View& view) {
    // Null when the view has no entry or its controller has died.
    auto* owner = viewOwners().find(view);
    return owner ? owner->lock() : nullptr;
}

// ---- Title ----------------------------------------------------------------------------------

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // The title is mirrored into the navigation item so a navigation bar can show it.
    navigationItem_->setTitle(title_);
}

// ---- Containment ----------------------------------------------------------------------------

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // Null and self are ignored; a child held by another parent is taken from it first, which runs
    // that removal's didMoveToParentViewController(nullptr).
    if (!child || child.get() == this) return;
    if (auto previous = child->parentViewController(); previous && previous.get() != this) {
        child->removeFromParentViewController();
    }
    // Adding the same child twice is a no-op. willMoveToParentViewController is called here, but
    // didMoveToParentViewController is not.
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's vector may hold the last strong reference; without this, erasing it could
    // destroy the controller in the middle of this method.
    auto keepAlive = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keepAlive), siblings.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController*) {}

void ViewController::didMoveToParentViewController(ViewController* parent) {
    if (parent) {
        bool inside = view_ && parent->view_ && view_->isDescendantOf(parent->view_.get());
        // A child added while its view is already inside an appeared parent's view catches up with
        // a full appearance, begin and end at once.
        if (inside && parent->appearance_ == AppearanceState::Appeared && appearance_ == AppearanceState::Disappeared) {
            beginAppearanceTransition(true, Animated::No);
            endAppearanceTransition();
        }
    } else if (appearance_ == AppearanceState::Appeared) {
        beginAppearanceTransition(false, Animated::No);
        endAppearanceTransition();
    }
}

NavigationController* ViewController::navigationController() const {
    // Walks the parent chain upward and returns the nearest ancestor of that type, or null.
    for (auto current = parent_.lock(); current; current = current->parent_.lock()) {
        if (auto* navigation = dynamic_cast<NavigationController*>(current.get())) return navigation;
    }
    return nullptr;
}

SplitViewController* ViewController::splitViewController() const {
    for (auto current = parent_.lock(); current; current = current->parent_.lock()) {
        if (auto* split = dynamic_cast<SplitViewController*>(current.get())) return split;
    }
    return nullptr;
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!view_) return shown;
    for (const auto& child : children_) {
        // A child whose view is not in this view's subtree is not on screen with it, so it gets no
        // appearance calls from this controller.
        if (child->view_ && child->view_->isDescendantOf(view_.get())) shown.push_back(child);
    }
    return shown;
}

// ---- Appearance -----------------------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool isAppearing, Animated animated) {
    if (isAppearing) {
        // Repeat calls in the same direction are ignored, so a begin that is already in progress
        // or done is not sent twice.
        if (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing) return;
        // Loads the view before viewWillAppear so the callback can rely on it.
        view();
        appearance_ = AppearanceState::Appearing;
        // Stored so endAppearanceTransition reports the same animated flag to viewDidAppear or
        // viewDidDisappear.
        lastTransitionAnimated_ = isAnimated(animated);
        viewWillAppear(lastTransitionAnimated_);
        willBeginAppearing(lastTransitionAnimated_);
    } else {
        if (appearance_ == AppearanceState::Disappeared || appearance_ == AppearanceState::Disappearing) return;
        appearance_ = AppearanceState::Disappearing;
        lastTransitionAnimated_ = isAnimated(animated);
        viewWillDisappear(lastTransitionAnimated_);
    }
    for (const auto& child : childrenForAppearance()) child->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
    // A did-callback may drop the last outside reference to this controller, so one is held until
    // the children are done.
    auto keepAlive = shared_from_this();
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(lastTransitionAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(lastTransitionAnimated_);
    } else {
        // With no transition in progress, neither this controller nor its children get an end
        // call.
        return;
    }
    for (const auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

void ViewController::afterTransition(Animated animated, std::function<void()> finish) {
    // Unanimated transitions finish synchronously, before the caller returns.
    if (!isAnimated(animated)) {
        finish();
        return;
    }
    RunLoop::main().schedule(kTransitionDuration, std::move(finish));
}

// ---- Layout guides --------------------------------------------------------------------------

LayoutGuide& ViewController::topLayoutGuide() {
    // Installing the guide loads the view; the length stored by an earlier setLayoutGuideLengths
    // is applied at creation.
    if (!topGuide_) topGuide_ = LayoutGuide::install(*view(), LayoutGuide::Kind::Top, topGuideLength_);
    return *topGuide_;
}

LayoutGuide& ViewController::bottomLayoutGuide() {
    if (!bottomGuide_) bottomGuide_ = LayoutGuide::install(*view(), LayoutGuide::Kind::Bottom, bottomGuideLength_);
    return *bottomGuide_;
}

// The lengths are kept even with no guides yet, so guides made later start at them; the
// layoutGuidesDidChange hook always runs.
void ViewController::setLayoutGuideLengths(double top, double bottom) {
    topGuideLength_ = top;
    bottomGuideLength_ = bottom;
    if (topGuide_) topGuide_->setLength(top);
    if (bottomGuide_) bottomGuide_->setLength(bottom);
    layoutGuidesDidChange();
}

unsigned ViewController::supportedInterfaceOrientations() const {
    // Tablets allow every orientation; other devices allow all but upside down.
    return Device::isPad() ? InterfaceOrientationMask::kAll : InterfaceOrientationMask::kAllButUpsideDown;
}

void ViewController::setEditing(bool editing, Animated) { editing_ = editing; }

// ---- Presentation ---------------------------------------------------------------------------

bool ViewController::isFreeStanding() const {
    // Free-standing means no parent, no presenter and no popover holds it, so window moves alone
    // drive its appearance.
    if (!parent_.expired() || !presenter_.expired() || heldByPopover_) return false;
    Window* window = view_ ? view_->window() : nullptr;
    // The application's root controller of the window is not free-standing; a view in no window
    // counts as free-standing.
    return !window || Application::shared().rootViewController(*window).get() != this;
}

ViewController* ViewController::presentationHost() {
    ViewController* host = this;
    while (auto parent = host->parent_.lock()) host = parent.get();
    return host;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    const ViewController* host = this;
    while (auto parent = host->parent_.lock()) host = parent.get();
    return host->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    const ViewController* host = this;
    while (auto parent = host->parent_.lock()) host = parent.get();
    return host->presenter_.lock();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& screen, Animated animated,
                                           std::function<void()> completion) {
    if (!screen) return;
    ViewController* host = presentationHost();
    // A host presents at most one screen; a second request is logged and dropped.
    if (host->presented_) {
        logFormat(LogLevel::Warning, "Attempt to present {} on {}, which already presents {}", screen->className(),
                  host->className(), host->presented_->className());
        return;
    }
    Window* window = host->view_ ? host->view_->window() : nullptr;
    if (!window) {
        logFormat(LogLevel::Warning, "Attempt to present {} on {}, whose view is not in a window", screen->className(),
                  host->className());
        return;
    }
    host->presented_ = screen;
    screen->presenter_ = host->weak_from_this();
    screen->beingPresented_ = true;

    Rect bounds = window->bounds();
    auto& presentedView = screen->view();
    bool sheet = screen->presentationStyle_ == ModalPresentationStyle::FormSheet && Device::isPad();
    if (sheet) {
        auto dimming = std::make_shared<DimmingView>();
        dimming->setFrame(bounds);
        dimming->setBackgroundColor(Color::white(0, 0.4));
        Size size = screen->preferredContentSize_;
        // A preferred size with either side zero or below falls back to the default sheet size.
        // For a 1024×768 window and a 540×620 sheet, the frame origin is (512 − 270, 384 − 310) =
        // (242, 74).
        if (size.width <= 0 || size.height <= 0) size = kDefaultFormSheetSize;
        presentedView->setFrame(Rect(bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height));
        dimming->addSubview(presentedView);
        window->addSubview(dimming);
        screen->presentationContainer_ = dimming;
        // The sheet sits away from the status bar, so both guide lengths are zero.
        screen->setLayoutGuideLengths(0, 0);
    } else {
        presentedView->setFrame(bounds);
        // A screen that supports only the landscape orientations stands across a portrait window:
        // laid out landscape and turned a quarter to fill it.
        const unsigned orientations = screen->supportedInterfaceOrientations();
        if (bounds.height() > bounds.width() && !(orientations & InterfaceOrientationMask::kPortrait) &&
            (orientations & InterfaceOrientationMask::kLandscape)) {
            // For a 320×568 window the view gets 568×320 bounds centred at (160, 284); the quarter
            // turn makes it cover the window's 320×568.
            presentedView->setBounds(Rect(0, 0, bounds.height(), bounds.width()));
            presentedView->setCenter(Point{bounds.midX(), bounds.midY()});
            presentedView->setTransform(AffineTransform::rotation(M_PI / 2));
        }
        window->addSubview(presentedView);
        screen->presentationContainer_.reset();
        screen->setLayoutGuideLengths(kStatusBarHeight, 0);
    }
    bool onScreen = host->appearance_ == AppearanceState::Appeared || host->appearance_ == AppearanceState::Appearing;
    if (onScreen) {
        // Behind a sheet the presenter stays visible, so it disappears only for a full-screen
        // presentation.
        if (!sheet) host->beginAppearanceTransition(false, animated);
        screen->beginAppearanceTransition(true, animated);
    }
    // The screens are kept alive on purpose until the transition has ended.
    auto keepScreen = screen;
    auto keepHost = host->shared_from_this();
    afterTransition(animated, [keepScreen, keepHost, sheet, onScreen, completion = std::move(completion)]() mutable {
        if (onScreen) {
            if (!sheet) keepHost->endAppearanceTransition();
            keepScreen->endAppearanceTransition();
        }
        // The completion runs only after both end calls, with beingPresented_ cleared first.
        keepScreen->finishPresentation(std::move(completion));
    });
}

void ViewController::finishPresentation(std::function<void()> completion) {
    beingPresented_ = false;
    if (completion) completion();
}

void ViewController::dismissViewController(Animated animated, std::function<void()> completion) {
    ViewController* host = presentationHost();
    // On a host that presents, what it presents is dismissed; on a host that presents nothing, the
    // host dismisses itself from its presenter. With neither, nothing happens.
    std::shared_ptr<ViewController> screen = host->presented_;
    std::shared_ptr<ViewController> presenter;
    if (screen) {
        presenter = host->shared_from_this();
    } else {
        presenter = host->presenter_.lock();
        if (!presenter) return;
        screen = host->shared_from_this();
    }
    // A second dismissal while one is running is ignored.
    if (screen->beingDismissed_) return;
    // Every screen presented above the one dismissed goes with it, the topmost first; one that is
    // already on its way out finishes by itself.
    std::vector<std::shared_ptr<ViewController>> stack;
    // Collects the dismissed screen and each screen presented above it, stopping at one already
    // being dismissed, so stack[0] is the lowest.
    for (auto above = screen; above && !above->beingDismissed_; above = above->presented_) stack.push_back(above);
    std::vector<bool> onScreen;
    for (const auto& above : stack) {
        above->beingDismissed_ = true;
        // Whether each screen was showing is captured before any transition starts, because the
        // end calls later need it.
        onScreen.push_back(above->appearance_ == AppearanceState::Appeared ||
                           above->appearance_ == AppearanceState::Appearing);
    }
    // The presenter comes back unless the screen it presents was a sheet over it.
    bool sheet = screen->presentationContainer_ != nullptr;
    bool presenterReturns = !sheet && std::find(onScreen.begin(), onScreen.end(), true) != onScreen.end();
    for (std::size_t index = stack.size(); index-- > 0;) {
        // Disappearances begin from the topmost screen downward.
        if (onScreen[index]) stack[index]->beginAppearanceTransition(false, animated);
    }
    if (presenterReturns) presenter->beginAppearanceTransition(true, animated);
    // The screens stay alive on purpose until the transition has ended.
    afterTransition(animated, [stack = std::move(stack), presenter, presenterReturns, onScreen = std::move(onScreen),
                               completion = std::move(completion)]() mutable {
        for (std::size_t index = stack.size(); index-- > 0;) {
            const auto& above = stack[index];
            if (above->presentationContainer_) {
                above->presentationContainer_->removeFromSuperview();
                above->presentationContainer_.reset();
            }
            if (above->view_) above->view_->removeFromSuperview();
            if (onScreen[index]) above->endAppearanceTransition();
            // For a stack [A, B], B's presenter is A, so A.presented_ is cleared; then A is
            // unlinked from presenter.
            auto below = index == 0 ? presenter : stack[index - 1];
            if (below->presented_ == above) below->presented_.reset();
            above->presenter_.reset();
        }
        if (presenterReturns) presenter->endAppearanceTransition();
        // Screens above the lowest finish with no completion; the caller's completion goes only to
        // the lowest screen, last.
        for (std::size_t index = stack.size(); index-- > 1;) stack[index]->finishDismissal({});
        stack.front()->finishDismissal(std::move(completion));
    });
}

void ViewController::finishDismissal(std::function<void()> completion) {
    beingDismissed_ = false;
    if (completion) completion();
}

// ---- Responder chain ------------------------------------------------------------------------

bool ViewController::sendAction(const std::string& action, View& from) {
    std::shared_ptr<View> keepAlive;
    // shared_from_this would throw for a view with no shared owner, so the view is kept alive only
    // when one exists.
    if (!from.weak_from_this().expired()) keepAlive = from.shared_from_this();
    std::shared_ptr<ViewController> lastScreen;
    // Each controller from the sending view outward is asked in turn; lastScreen ends as the
    // outermost controller met, whose presenters come next.
    for (View* view = &from; view; view = view->superview()) {
        if (auto screen = viewControllerForView(*view)) {
            if (screen->handleAction(action, &from)) return true;
            lastScreen = screen;
        }
    }
    // Past the root of the presented tree, the presenting screens answer next.
    for (auto presenter = lastScreen ? lastScreen->presentingViewController() : nullptr; presenter;
         presenter = presenter->presentingViewController()) {
        if (presenter->handleAction(action, &from)) return true;
    }
    // The application delegate is the last responder asked before the action is logged as
    // unhandled and false is returned.
    if (auto delegate = Application::shared().delegate()) {
        if (delegate->handleAction(action, &from)) return true;
    }
    logFormat(LogLevel::Debug, "No responder handled the action \"{}\"", action);
    return false;
}

}  // namespace platform::ui
