#pragma once
// The auto-layout helpers: pin, align, match and size. Each makes one constraint for the
// receiving view (first argument), turns off that view's autoresizing-mask constraints,
// installs the constraint on the nearest common ancestor of the views involved and returns it.
// Insets from a superview's edges are measured inwards (a right inset of 8 keeps the view 8
// points left of the superview's right edge; the relation is turned round with it). Constraints
// made inside `withPriority` get that priority. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/LayoutGuide.hpp"

namespace platform::ui {

using ConstraintPointer = std::shared_ptr<LayoutConstraint>;

enum class Edge { Left, Right, Top, Bottom, Leading, Trailing };
// Vertical: the vertical centre line (centre X); Horizontal: the horizontal one (centre Y).
enum class Axis { Vertical, Horizontal, LastBaseline, FirstBaseline };
enum class Dimension { Width, Height };

LayoutAttribute attributeOf(Edge edge);
LayoutAttribute attributeOf(Axis axis);
LayoutAttribute attributeOf(Dimension dimension);

// view.attribute relation other.otherAttribute × multiplier + offset, installed.
ConstraintPointer constrainAttribute(View& view, LayoutAttribute attribute, LayoutAttribute otherAttribute, View& other,
                                     double offset = 0, double multiplier = 1,
                                     LayoutRelation relation = LayoutRelation::Equal);

ConstraintPointer pinEdge(View& view, Edge edge, Edge otherEdge, View& other, double offset = 0,
                          LayoutRelation relation = LayoutRelation::Equal);
// Null (and logged) when the view has no superview.
ConstraintPointer pinEdgeToSuperviewEdge(View& view, Edge edge, double inset = 0,
                                         LayoutRelation relation = LayoutRelation::Equal);
std::vector<ConstraintPointer> pinEdgesToSuperviewEdges(View& view, const EdgeInsets& insets = {});
// All edges but one.
std::vector<ConstraintPointer> pinEdgesToSuperviewEdgesExcluding(View& view, const EdgeInsets& insets, Edge excluded);
// The view's top to the bottom of a top guide, or its bottom to the top of a bottom guide.
ConstraintPointer pinToTopLayoutGuide(View& view, LayoutGuide& guide, double inset = 0);
ConstraintPointer pinToBottomLayoutGuide(View& view, LayoutGuide& guide, double inset = 0);

ConstraintPointer alignAxis(View& view, Axis axis, View& other, double offset = 0);
ConstraintPointer alignAxisToSuperviewAxis(View& view, Axis axis);
std::vector<ConstraintPointer> centerInSuperview(View& view);

ConstraintPointer matchDimension(View& view, Dimension dimension, Dimension otherDimension, View& other,
                                 double offset = 0, double multiplier = 1,
                                 LayoutRelation relation = LayoutRelation::Equal);
ConstraintPointer setDimension(View& view, Dimension dimension, double size,
                               LayoutRelation relation = LayoutRelation::Equal);
std::vector<ConstraintPointer> setDimensionsToSize(View& view, Size size);
// height = width × ratio (ratio = height / width), on the view itself.
ConstraintPointer setAspectRatio(View& view, double heightOverWidth);

// Makes the constraints that `make` creates with the helpers carry `priority`.
void withPriority(double priority, const std::function<void()>& make);

}  // namespace platform::ui
