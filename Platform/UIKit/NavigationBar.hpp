#pragma once
// The bar of a navigation controller: the top screen's navigation item (title or title view, left
// and right bar button items) and a back button titled after the screen below (its back item's
// title, else its title, else "Back") unless the top item hides it or has left items of its own.
// The back button's tap asks the bar's owner to go back. A hairline runs along the bar's bottom edge;
// the hairline helper hides it. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/NavigationItem.hpp"

namespace platform::ui {

class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kItemMargin = 8;

    NavigationBar();
    ~NavigationBar() override;

    std::string className() const override { return "NavigationBar"; }

    // Shows `top`, with `below` (none at the root) naming the back button.
    void showItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below);
    const std::shared_ptr<NavigationItem>& topItem() const { return topItem_; }
    const std::shared_ptr<NavigationItem>& backItem() const { return backItem_; }
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // What is shown now (for tests and dumps).
    Button* backButton() const { return backButton_.get(); }
    Label& titleLabel() { return *titleLabel_; }
    const std::vector<std::shared_ptr<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightItemViews() const { return rightViews_; }
    View* titleView() const { return titleView_.get(); }

    View& hairlineView() { return *hairline_; }
    bool isHairlineHidden() const { return hairline_->isHidden(); }
    void setHairlineHidden(bool hidden) { hairline_->setHidden(hidden); }
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
    void layoutSubviews() override;

private:
    void rebuild();
    void watchItems();

    std::shared_ptr<NavigationItem> topItem_;
    std::shared_ptr<NavigationItem> backItem_;
    std::function<void()> backAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    std::shared_ptr<View> hairline_;
    std::optional<Color> barTintColor_;
    bool translucent_ = true;
    Subscription topItemChanges_;
    Subscription backItemChanges_;
    bool rebuilding_ = false;
};

}  // namespace platform::ui
