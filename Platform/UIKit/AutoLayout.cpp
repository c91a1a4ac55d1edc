/*
 * Every helper ends in `install`, which turns off mask translation on the receiving view, builds
 * the constraint through LayoutConstraint::make, gives it the innermost open `withPriority`
 * priority if any, and activates it. The attributeOf overloads turn the helper enums into
 * LayoutAttribute values. Superview helpers return null with a logged warning when there is no
 * superview. Priorities live on a file-level stack, so nested `withPriority` calls use the inner
 * value and restore the outer one when they return.
 */
#include "Platform/UIKit/AutoLayout.hpp"

#include "Platform/Foundation/SystemLog.hpp"

namespace platform::ui {

namespace {
// Pushed and popped only by withPriority; its top is the priority for constraints made right now,
// and when it is empty constraints keep their default priority.
std::vector<double> priorityStack;

ConstraintPointer install(View& view, LayoutAttribute attribute, LayoutRelation relation, View* other,
                          LayoutAttribute otherAttribute, double multiplier, double constant) {
    // Only the receiving view is changed; `other` keeps its own setting.
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    auto constraint = LayoutConstraint::make(view, attribute, relation, other, otherAttribute, multiplier, constant);
    if (!priorityStack.empty()) constraint->setPriority(priorityStack.back());
    constraint->setActive(true);
    return constraint;
}

// Swaps less-or-equal and greater-or-equal and leaves Equal unchanged; used when an inset is
// negated, so the inequality still points inwards.
LayoutRelation reversed(LayoutRelation relation) {
    switch (relation) {
    case LayoutRelation::LessOrEqual: return LayoutRelation::GreaterOrEqual;
    case LayoutRelation::GreaterOrEqual: return LayoutRelation::LessOrEqual;
    case LayoutRelation::Equal: break;
    }
    return relation;
}
}  // namespace

LayoutAttribute attributeOf(Edge edge) {
    switch (edge) {
    case Edge::Left: return LayoutAttribute::Left;
    case Edge::Right: return LayoutAttribute::Right;
    case Edge::Top: return LayoutAttribute::Top;
    case Edge::Bottom: return LayoutAttribute::Bottom;
    case Edge::Leading: return LayoutAttribute::Leading;
    case Edge::Trailing: return LayoutAttribute::Trailing;
    }
    // Reached only by values outside the enum.
    return LayoutAttribute::NotAnAttribute;
}

LayoutAttribute attributeOf(Axis axis) {
    switch (axis) {
    // The axis is named by the line, not the motion: a vertical line is placed by its x
    // coordinate, so Vertical gives CenterX.
    case Axis::Vertical: return LayoutAttribute::CenterX;
    case Axis::Horizontal: return LayoutAttribute::CenterY;
    case Axis::LastBaseline: return LayoutAttribute::LastBaseline;
    case Axis::FirstBaseline: return LayoutAttribute::FirstBaseline;
    }
    return LayoutAttribute::NotAnAttribute;
}

LayoutAttribute attributeOf(Dimension dimension) {
    // Any value other than Width gives Height.
    return dimension == Dimension::Width ? LayoutAttribute::Width : LayoutAttribute::Height;
}

ConstraintPointer constrainAttribute(View& view, LayoutAttribute attribute, LayoutAttribute otherAttribute, View& other,
                                     double offset, double multiplier, LayoutRelation relation) {
    return install(view, attribute, relation, &other, otherAttribute, multiplier, offset);
}

ConstraintPointer pinEdge(View& view, Edge edge, Edge otherEdge, View& other, double offset, LayoutRelation relation) {
    return install(view, attributeOf(edge), relation, &other, attributeOf(otherEdge), 1, offset);
}

ConstraintPointer pinEdgeToSuperviewEdge(View& view, Edge edge, double inset, LayoutRelation relation) {
    View* superview = view.superview();
    if (!superview) {
        logMessage(LogLevel::Warning, "Cannot pin to the superview of a view that has none");
        return nullptr;
    }
    // Right, Bottom and Trailing measure inwards: GreaterOrEqual with inset 8 on Right becomes
    // view.right ≤ superview.right − 8, keeping the view at least 8 points inside. Leading is
    // treated like Left.
    bool inward = edge == Edge::Right || edge == Edge::Bottom || edge == Edge::Trailing;
    return install(view, attributeOf(edge), inward ? reversed(relation) : relation, superview, attributeOf(edge), 1,
                   inward ? -inset : inset);
}

std::vector<ConstraintPointer> pinEdgesToSuperviewEdges(View& view, const EdgeInsets& insets) {
    // Order is top, left, bottom, right; without a superview all four entries are null and each
    // call logs its own warning.
    return {pinEdgeToSuperviewEdge(view, Edge::Top, insets.top), pinEdgeToSuperviewEdge(view, Edge::Left, insets.left),
            pinEdgeToSuperviewEdge(view, Edge::Bottom, insets.bottom),
            pinEdgeToSuperviewEdge(view, Edge::Right, insets.right)};
}

std::vector<ConstraintPointer> pinEdgesToSuperviewEdgesExcluding(View& view, const EdgeInsets& insets, Edge excluded) {
    std::vector<ConstraintPointer> made;
    // The set always uses Left and Right, so excluding Leading skips Left and excluding Trailing
    // skips Right.
    if (excluded != Edge::Top) made.push_back(pinEdgeToSuperviewEdge(view, Edge::Top, insets.top));
    if (excluded != Edge::Left && excluded != Edge::Leading) {
        made.push_back(pinEdgeToSuperviewEdge(view, Edge::Left, insets.left));
    }
    if (excluded != Edge::Bottom) made.push_back(pinEdgeToSuperviewEdge(view, Edge::Bottom, insets.bottom));
    if (excluded != Edge::Right && excluded != Edge::Trailing) {
        made.push_back(pinEdgeToSuperviewEdge(view, Edge::Right, insets.right));
    }
    return made;
}

ConstraintPointer pinToTopLayoutGuide(View& view, LayoutGuide& guide, double inset) {
    return install(view, LayoutAttribute::Top, LayoutRelation::Equal, &guide, LayoutAttribute::Bottom, 1, inset);
}

ConstraintPointer pinToBottomLayoutGuide(View& view, LayoutGuide& guide, double inset) {
    // The inset is negated so a positive value lifts the view above the guide's top.
    return install(view, LayoutAttribute::Bottom, LayoutRelation::Equal, &guide, LayoutAttribute::Top, 1, -inset);
}

ConstraintPointer alignAxis(View& view, Axis axis, View& other, double offset) {
    return install(view, attributeOf(axis), LayoutRelation::Equal, &other, attributeOf(axis), 1, offset);
}

ConstraintPointer alignAxisToSuperviewAxis(View& view, Axis axis) {
    View* superview = view.superview();
    if (!superview) {
        logMessage(LogLevel::Warning, "Cannot align to the superview of a view that has none");
        return nullptr;
    }
    // Offset 0: the centre lines coincide.
    return alignAxis(view, axis, *superview);
}

std::vector<ConstraintPointer> centerInSuperview(View& view) {
    // CenterX first, then CenterY; both entries are null when there is no superview.
    return {alignAxisToSuperviewAxis(view, Axis::Vertical), alignAxisToSuperviewAxis(view, Axis::Horizontal)};
}

ConstraintPointer matchDimension(View& view, Dimension dimension, Dimension otherDimension, View& other, double offset,
                                 double multiplier, LayoutRelation relation) {
    return install(view, attributeOf(dimension), relation, &other, attributeOf(otherDimension), multiplier, offset);
}

ConstraintPointer setDimension(View& view, Dimension dimension, double size, LayoutRelation relation) {
    // No second view or attribute, so the constant alone is the size: Width with 44 gives width =
    // 44.
    return install(view, attributeOf(dimension), relation, nullptr, LayoutAttribute::NotAnAttribute, 1, size);
}

std::vector<ConstraintPointer> setDimensionsToSize(View& view, Size size) {
    return {setDimension(view, Dimension::Width, size.width), setDimension(view, Dimension::Height, size.height)};
}

ConstraintPointer setAspectRatio(View& view, double heightOverWidth) {
    // The view is constrained against itself; ratio 0.5 with width 200 gives height 100.
    return install(view, LayoutAttribute::Height, LayoutRelation::Equal, &view, LayoutAttribute::Width, heightOverWidth, 0);
}

// Popped both on return and when `make` throws, so a failure cannot leave its priority on the
// stack for constraints made later.
void withPriority(double priority, const std::function<void()>& make) {
    priorityStack.push_back(priority);
    try {
        make();
    } catch (...) {
        priorityStack.pop_back();
        throw;
    }
    priorityStack.pop_back();
}

}  // namespace platform::ui
