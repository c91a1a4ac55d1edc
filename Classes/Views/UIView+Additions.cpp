/*
 * The search is recursive and pre-order: a match stops the walk before that view's own subtree and
 * any later siblings are visited.
 */
#include "Classes/Views/UIView+Additions.hpp"

namespace nqv {

platform::ui::View* subviewOf(platform::ui::View& view, const std::function<bool(platform::ui::View&)>& predicate) {
    if (predicate(view)) return &view;
    for (const auto& subview : view.subviews()) {
        if (auto* found = subviewOf(*subview, predicate)) return found;
    }
    return nullptr;
}

}  // namespace nqv
