/*
 * Shows up to two child controllers side by side: the master column at the left, and the detail
 * after a divider gap. setViewControllers compares the new list with the current one. Departing
 * children are detached, with disappearance calls when on screen. Arriving children are added,
 * their views inserted and placed, and only then do they finish appearing and hear
 * didMoveToParentViewController. placeColumns runs again after each layout of the split's view.
 */
#include "Platform/UIKit/SplitViewController.hpp"

#include <algorithm>

#include "Platform/UIKit/Device.hpp"

namespace platform::ui {

void SplitViewController::loadView() {
    ViewController::loadView();
    view_->setBackgroundColor(Color::white(0.8));
}

void SplitViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> screens) {
    // Nulls are dropped and anything past the second controller is ignored.
    screens.erase(std::remove(screens.begin(), screens.end(), nullptr), screens.end());
    if (screens.size() > 2) screens.resize(2);
    // Loads the split's view so that view_ exists before children's views are added to it.
    view();
    bool onScreen = appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
    // Holds a reference to every old controller until the method returns.
    auto keepAlive = columns_;
    for (const auto& old : columns_) {
        if (std::find(screens.begin(), screens.end(), old) != screens.end()) continue;
        old->willMoveToParentViewController(nullptr);
        if (onScreen) old->beginAppearanceTransition(false, Animated::No);
        if (old->view_) old->view_->removeFromSuperview();
        if (onScreen) old->endAppearanceTransition();
        old->removeFromParentViewController();
    }
    // Computed before columns_ is replaced, since it compares against the old list.
    std::vector<std::shared_ptr<ViewController>> arriving;
    for (const auto& screen : screens) {
        if (std::find(columns_.begin(), columns_.end(), screen) == columns_.end()) arriving.push_back(screen);
    }
    columns_ = std::move(screens);
    for (const auto& screen : arriving) {
        addChildViewController(screen);
        screen->view();
        if (onScreen) screen->beginAppearanceTransition(true, Animated::No);
        view_->addSubview(screen->view_);
    }
    // Frames are set before appearance ends, so children finish appearing with their final layout.
    placeColumns();
    for (const auto& screen : arriving) {
        if (onScreen) screen->endAppearanceTransition();
        screen->didMoveToParentViewController(this);
    }
}

std::shared_ptr<ViewController> SplitViewController::masterViewController() const {
    return columns_.empty() ? nullptr : columns_[0];
}

std::shared_ptr<ViewController> SplitViewController::detailViewController() const {
    return columns_.size() < 2 ? nullptr : columns_[1];
}

void SplitViewController::viewDidLayoutSubviews() { placeColumns(); }

void SplitViewController::placeColumns() {
    if (!isViewLoaded()) return;
    Rect area = view_->bounds();
    // The master takes kMasterColumnWidth or the whole width if narrower. The detail starts one
    // divider width after it, and its width floors at zero. Both get the split's top layout guide.
    double masterWidth = std::min(kMasterColumnWidth, area.width());
    if (auto master = masterViewController()) {
        master->setLayoutGuideLengths(topLayoutGuideLength(), 0);
        master->view_->setFrame(Rect(area.minX(), area.minY(), masterWidth, area.height()));
    }
    if (auto detail = detailViewController()) {
        detail->setLayoutGuideLengths(topLayoutGuideLength(), 0);
        double left = masterWidth + kDividerWidth;
        detail->view_->setFrame(Rect(area.minX() + left, area.minY(), std::max(0.0, area.width() - left), area.height()));
    }
}

// Only children whose views are loaded and currently in the split's hierarchy take part in
// appearance forwarding.
std::vector<std::shared_ptr<ViewController>> SplitViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    for (const auto& screen : columns_) {
        if (screen->isViewLoaded() && screen->view_->isDescendantOf(view_.get())) shown.push_back(screen);
    }
    return shown;
}

}  // namespace platform::ui
