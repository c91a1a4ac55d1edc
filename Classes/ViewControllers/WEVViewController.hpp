#pragma once
// The base of every screen: the four properties through which whoever makes a screen hands it its
// work (delegate, context, parent item, item, set in that order; subclasses start their load in
// setItem), the top inset a hosting container lays over it, an empty back button for the screens
// pushed above it, and the analytics page path built over its navigation stack.
//
// A screen never opens another screen, plays or shows the loading overlay by itself: it hands
// those intents to its delegate (held weakly). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class ApplicationContext;

using PagePathParts = std::vector<std::string>;

class WEVViewController : public platform::ui::ViewController {
public:
    WEVViewController() = default;
    std::string className() const override { return "WEVViewController"; }

    void viewDidLoad() override;

    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    virtual void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    virtual void setContext(std::shared_ptr<ApplicationContext> context) { context_ = std::move(context); }
    const ItemPtr& parentItem() const { return parentItem_; }
    virtual void setParentItem(ItemPtr parentItem) { parentItem_ = std::move(parentItem); }
    const ItemPtr& item() const { return item_; }
    // Subclasses that load call the base first.
    virtual void setItem(ItemPtr item) { item_ = std::move(item); }
    double scrollableContentTopInset() const { return scrollableContentTopInset_; }
    virtual void setScrollableContentTopInset(double inset) { scrollableContentTopInset_ = inset; }

    // ---- page path ------------------------------------------------------------------------
    // This screen's part of the page path: the item's name, none when it has none.
    virtual std::optional<PagePathParts> metricsPathItems() const;
    // The parent's name then the item's; the item's alone when the parent has none; else none.
    std::optional<PagePathParts> metricsPathItemsFromParentAndItem() const;
    // A menu entry is named by its title (even when it has none), any other item by its data type.
    static std::optional<std::string> nameForItem(const ItemPtr& item);
    // The whole path: the parts of every base screen on the navigation stack, bottom first; the
    // screen's own part alone outside a navigation controller. Never none; possibly empty.
    PagePathParts collectMetricsPathItems() const;

private:
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    std::shared_ptr<ApplicationContext> context_;
    ItemPtr parentItem_;
    ItemPtr item_;
    double scrollableContentTopInset_ = 0;
};

using WEVViewControllerPtr = std::shared_ptr<WEVViewController>;

}  // namespace nqv
