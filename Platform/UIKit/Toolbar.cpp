/*
 * Turns bar button items into subviews set out left to right in one row. rebuild replaces the item
 * views whenever the item list or any item changes, and keeps itemViews_ index-aligned with items_
 * by storing null for space items. layoutSubviews places the views in two passes: it sums the
 * fixed widths, then splits what is left among flexible spaces and positions each view centred
 * vertically.
 */
#include "Platform/UIKit/Toolbar.hpp"

#include <algorithm>

namespace platform::ui {

Toolbar::Toolbar() : Toolbar(Rect(0, 0, 320, kHeight)) {}

Toolbar::Toolbar(const Rect& frame) : View(frame) { setBackgroundColor(Color::white(0.97)); }

void Toolbar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = color;
    // Clearing the tint restores the default light grey background.
    setBackgroundColor(color ? color : std::optional<Color>(Color::white(0.97)));
}

// The animation flag is ignored; the new items show at once.
void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, Animated) {
    items_ = std::move(items);
    rebuild();
}

void Toolbar::rebuild() {
    for (auto& view : itemViews_) {
        // Only views still inside this toolbar are removed.
        if (view && view->superview() == this) view->removeFromSuperview();
    }
    itemViews_.clear();
    ViewLink self = link();
    for (const auto& item : items_) {
        // Each item calls back through the view link; when the link yields no view, the change is
        // ignored.
        item->setChangeHandler([self] {
            if (auto* bar = static_cast<Toolbar*>(self.get())) bar->rebuild();
        });
        auto system = item->systemItem();
        if (system == BarButtonSystemItem::FlexibleSpace || system == BarButtonSystemItem::FixedSpace) {
            // Spaces have no view; the null entry keeps indices in step with items_.
            itemViews_.push_back(nullptr);
            continue;
        }
        auto view = item->view();
        itemViews_.push_back(view);
        addSubview(view);
    }
    setNeedsLayout();
    // Lays out at once so the new views are positioned right away.
    layoutSubviews();
}

void Toolbar::layoutSubviews() {
    View::layoutSubviews();
    Rect area = bounds();
    double used = kItemMargin;
    int flexible = 0;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        auto system = items_[index]->systemItem();
        if (system == BarButtonSystemItem::FlexibleSpace) {
            ++flexible;
        } else if (system == BarButtonSystemItem::FixedSpace) {
            used += items_[index]->width();
        } else if (itemViews_[index]) {
            used += itemViews_[index]->frame().width() + kItemMargin;
        }
    }
    // Example, if kItemMargin were 8: bounds 320 wide and two 60-point views around one flexible
    // space give used = 8 + 68 + 68 = 144 and a share of 176, so the views land at x 8 and 252.
    // Fixed spaces add their width with no margin, and the share never drops below 0.
    double share = flexible > 0 ? std::max(0.0, area.width() - used) / flexible : 0;
    double x = area.minX() + kItemMargin;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        auto system = items_[index]->systemItem();
        if (system == BarButtonSystemItem::FlexibleSpace) {
            x += share;
        } else if (system == BarButtonSystemItem::FixedSpace) {
            x += items_[index]->width();
        } else if (auto& view = itemViews_[index]) {
            Size size = view->frame().size;
            // Views keep their own size and are centred vertically.
            view->setFrame(Rect(x, area.midY() - size.height / 2, size.width, size.height));
            x += size.width + kItemMargin;
        }
    }
}

}  // namespace platform::ui
