/*
 * Holds the shown pages as child view controllers and changes them in two ways: directly through
 * setViewControllers, or by a pan. For a pan, handlePan calls beginTurn on Began and endTurn on
 * Ended or Cancelled, with incoming_ set in between. Each change begins the appearance transitions
 * at once and stores its clean-up in pendingFinish_. That clean-up runs immediately, after
 * kTransitionDuration on the main run loop (tracked by pendingToken_), or early when the next
 * change calls finishPending first. So at most one change is unsettled at a time. Scheduled work
 * and gesture actions capture self weakly.
 */
#include "Platform/UIKit/PageViewController.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Device.hpp"

namespace platform::ui {

PageViewController::PageViewController(PageViewControllerTransitionStyle style,
                                       PageViewControllerNavigationOrientation orientation, nlohmann::json)
    : style_(style), orientation_(orientation), pan_(std::make_shared<PanGestureRecognizer>()) {}

PageViewController::~PageViewController() {
    // A finish still pending is dropped with the object without running; only its timer needs
    // cancelling.
    if (pendingToken_) RunLoop::main().cancelScheduled(pendingToken_);
}

void PageViewController::loadView() {
    ViewController::loadView();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The controller owns pan_ and pan_ owns this action, so a strong capture would keep both
    // alive.
    pan_->addAction([weakSelf](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<PageViewController>(weakSelf.lock())) {
            self->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
        }
    });
    addGestureRecognizer(*view_, pan_);
    view_->setClipsToBounds(true);
}

PanGestureRecognizer& PageViewController::panGestureRecognizer() {
    // Forces loadView, so the recognizer has its action and is attached before a caller touches
    // it.
    view();
    return *pan_;
}

bool PageViewController::isOnScreen() const {
    // Appearing counts as on screen, so pages added while the parent is appearing still get
    // appearance calls.
    return appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
}

std::vector<std::shared_ptr<ViewController>> PageViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    for (const auto& page : pages_) {
        // Only pages whose views are currently inside this view receive forwarded appearance
        // calls.
        if (page->isViewLoaded() && view_ && page->view_->isDescendantOf(view_.get())) shown.push_back(page);
    }
    return shown;
}

void PageViewController::finishPending() {
    if (pendingToken_) {
        RunLoop::main().cancelScheduled(pendingToken_);
        pendingToken_ = 0;
    }
    // The closure is moved out and cleared before it runs. If it calls back, for example a
    // completion that calls setViewControllers, the nested finishPending then finds nothing to run
    // twice.
    auto finish = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    if (finish) finish();
}

void PageViewController::showPagesNow(const Pages& pages) {
    Rect area = view()->bounds();
    for (const auto& page : pages) {
        // A page that is already a child is not added again; its view is re-framed and re-added
        // below.
        if (std::find(children_.begin(), children_.end(), page) == children_.end()) addChildViewController(page);
        auto& pageView = page->view();
        pageView->setFrame(area);
        pageView->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
        view_->addSubview(pageView);
    }
}

void PageViewController::setViewControllers(Pages pages, PageViewControllerNavigationDirection direction, Animated animated,
                                            std::function<void(bool finished)> completion) {
    // The previous change is settled first, so pages_ holds the settled pages before the
    // difference is computed.
    finishPending();
    view();
    pages.erase(std::remove(pages.begin(), pages.end(), nullptr), pages.end());
    lastDirection_ = direction;
    // Leaving pages are old but not new, and arriving pages are new but not old. Pages in both get
    // no appearance calls. For example, from {A, B} to {B, C}, A leaves and C arrives.
    Pages leaving;
    for (const auto& page : pages_) {
        if (std::find(pages.begin(), pages.end(), page) == pages.end()) leaving.push_back(page);
    }
    Pages arriving;
    for (const auto& page : pages) {
        if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) arriving.push_back(page);
    }
    bool onScreen = isOnScreen();
    // An off-screen change never animates, so its clean-up and completion run before this method
    // returns.
    bool animatedFlag = isAnimated(animated) && onScreen;
    // Arriving views are loaded before any appearance call. Leaving pages begin to disappear
    // before arriving ones are added and begin to appear.
    for (const auto& page : arriving) page->view();
    if (onScreen) {
        for (const auto& page : leaving) page->beginAppearanceTransition(false, animatedIf(animatedFlag));
    }
    showPagesNow(arriving);
    if (onScreen) {
        for (const auto& page : arriving) page->beginAppearanceTransition(true, animatedIf(animatedFlag));
    }
    pages_ = std::move(pages);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Leaving pages stay alive on purpose until they have disappeared.
    pendingFinish_ = [weakSelf, leaving, arriving, onScreen, completion = std::move(completion)] {
        for (const auto& page : leaving) {
            if (page->view_) page->view_->removeFromSuperview();
            if (onScreen) page->endAppearanceTransition();
            page->removeFromParentViewController();
        }
        auto self = weakSelf.lock();
        for (const auto& page : arriving) {
            if (onScreen) page->endAppearanceTransition();
            // Pages are told of their parent only if the controller still exists when the clean-up
            // runs. The completion always gets true.
            if (self) page->didMoveToParentViewController(self.get());
        }
        if (completion) completion(true);
    };
    if (animatedFlag) {
        pendingToken_ = RunLoop::main().schedule(kTransitionDuration, [weakSelf] {
            if (auto self = std::static_pointer_cast<PageViewController>(weakSelf.lock())) {
                // The token is cleared before finishPending so that it does not try to cancel the
                // timer that is firing.
                self->pendingToken_ = 0;
                self->finishPending();
            }
        });
    } else {
        finishPending();
    }
}

void PageViewController::handlePan(PanGestureRecognizer& recognizer) {
    bool horizontal = orientation_ == PageViewControllerNavigationOrientation::Horizontal;
    Point translation = recognizer.translationInView(view_.get());
    // The signed movement along the navigation axis, in this view's coordinates.
    double along = horizontal ? translation.x : translation.y;
    switch (recognizer.state()) {
        case GestureRecognizer::State::Began:
            finishPending();
            // Moving left or up (negative) asks for the next page, and moving right or down asks
            // for the previous one. Any unsettled change is finished first.
            beginTurn(along < 0 ? PageViewControllerNavigationDirection::Forward : PageViewControllerNavigationDirection::Reverse);
            break;
        case GestureRecognizer::State::Ended: {
            // If beginTurn found no neighbour, incoming_ is null and there is nothing to end.
            if (!incoming_) break;
            Point velocity = recognizer.velocityInView(view_.get());
            double speed = horizontal ? velocity.x : velocity.y;
            double length = horizontal ? view_->bounds().width() : view_->bounds().height();
            bool forward = turnDirection_ == PageViewControllerNavigationDirection::Forward;
            // Both values are signed so that positive means toward the turn. For a forward turn in
            // a 320-point-wide view, a translation of -200 gives 200 > 160, so it completes; a
            // speed of -400 gives a flick of 400 > 300, so it also completes.
            double distance = forward ? -along : along;
            double flick = forward ? -speed : speed;
            endTurn(distance > length / 2 || flick > kFlickVelocity);
            break;
        }
        case GestureRecognizer::State::Cancelled:
            // A cancelled pan always takes the turn back.
            if (incoming_) endTurn(false);
            break;
        default: break;
    }
}

void PageViewController::beginTurn(PageViewControllerNavigationDirection direction) {
    auto source = dataSource();
    // With no data source or no pages, nothing starts, and the later Ended is ignored.
    if (!source || pages_.empty()) return;
    // Only the first shown page is used to ask for its neighbour.
    auto& current = *pages_.front();
    auto next = direction == PageViewControllerNavigationDirection::Forward
                    ? source->viewControllerAfterViewController(*this, current)
                    : source->viewControllerBeforeViewController(*this, current);
    if (!next) return;
    incoming_ = next;
    turnDirection_ = direction;
    if (auto strongDelegate = delegate()) strongDelegate->willTransitionToViewControllers(*this, {next});
    next->view();
    bool onScreen = isOnScreen();
    if (onScreen) {
        // All shown pages begin to disappear, but endTurn decides whether they actually go.
        for (const auto& page : pages_) page->beginAppearanceTransition(false, Animated::Yes);
    }
    showPagesNow({next});
    Rect area = view_->bounds();
    // The incoming page starts one bounds length away along the navigation axis, positive for
    // forward and negative for reverse.
    double offset = direction == PageViewControllerNavigationDirection::Forward ? area.width() : -area.width();
    next->view_->setFrame(area.offsetBy(orientation_ == PageViewControllerNavigationOrientation::Horizontal ? offset : 0,
                                        orientation_ == PageViewControllerNavigationOrientation::Vertical ? offset : 0));
    if (onScreen) next->beginAppearanceTransition(true, Animated::Yes);
}

void PageViewController::endTurn(bool completed) {
    // incoming_ is null from here on, so a second Ended or Cancelled does nothing.
    auto incoming = std::move(incoming_);
    incoming_.reset();
    Pages previous = pages_;
    bool onScreen = isOnScreen();
    if (completed) {
        // On completion the incoming page becomes the only page, placed at the bounds.
        pages_ = {incoming};
        lastDirection_ = turnDirection_;
        incoming->view_->setFrame(view_->bounds());
    } else if (onScreen) {
        // The turn is taken back: the incoming page goes, the shown one comes back.
        incoming->beginAppearanceTransition(false, Animated::Yes);
        for (const auto& page : previous) page->beginAppearanceTransition(true, Animated::Yes);
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The pages stay alive on purpose until the turn's animation has ended.
    pendingFinish_ = [weakSelf, incoming, previous, completed, onScreen] {
        auto self = std::static_pointer_cast<PageViewController>(weakSelf.lock());
        // On completion the previous pages leave; otherwise only the incoming page does.
        const Pages& leaving = completed ? previous : Pages{incoming};
        for (const auto& page : leaving) {
            if (page->view_) page->view_->removeFromSuperview();
            if (onScreen) page->endAppearanceTransition();
            page->removeFromParentViewController();
        }
        if (completed) {
            if (onScreen) incoming->endAppearanceTransition();
            if (self) incoming->didMoveToParentViewController(self.get());
        } else if (onScreen) {
            for (const auto& page : previous) page->endAppearanceTransition();
        }
        if (!self) return;
        // The delegate always gets finished = true, and only if the controller still exists.
        if (auto strongDelegate = self->delegate()) strongDelegate->didFinishAnimating(*self, true, previous, completed);
    };
    // Unlike setViewControllers, the finish of a turn is always delayed by kTransitionDuration,
    // even off screen.
    pendingToken_ = RunLoop::main().schedule(kTransitionDuration, [weakSelf] {
        if (auto self = std::static_pointer_cast<PageViewController>(weakSelf.lock())) {
            self->pendingToken_ = 0;
            self->finishPending();
        }
    });
}

}  // namespace platform::ui
