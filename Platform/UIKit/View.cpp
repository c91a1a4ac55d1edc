/*
 * Implements the view tree. Each View keeps its geometry in its Layer, holds its subviews by
 * shared_ptr and its superview by raw pointer, and owns the constraints installed on it. Structure
 * changes go through insertSubview and detachFromSuperview, which fire the will/did hooks and the
 * window notifications down the subtree, and which advance the global mutation counters. A layout
 * pass always starts at the root. runLayoutPass updates constraints bottom-up, solves one
 * LayoutEngine for the whole tree and applies solved frames through layoutSubviews, repeating
 * until nothing needs work. Point conversion and hit testing both go through the root's
 * coordinates.
 */
#include "Platform/UIKit/View.hpp"

#include <algorithm>
#include <atomic>

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/LayoutEngine.hpp"
#include "Platform/UIKit/StyleEngine.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {

namespace {
// Atomic, so every view gets a distinct identifier in creation order.
std::atomic<std::uint64_t> nextViewIdentifier{1};
// mutationCount advances on every noted change. structureCount remembers its value at the last
// tree-wide change, while per-view changes only stamp the view.
std::uint64_t mutationCount = 1;
std::uint64_t structureCount = 1;
// Caps the iterations of one runLayoutPass.
constexpr int kMaximumLayoutIterations = 10;
// Used when no view up the superview chain sets a tint.
const Color kDefaultTint = Color::rgba(0, 122.0 / 255, 1);
}  // namespace

std::uint64_t layoutMutationCount() { return mutationCount; }
std::uint64_t layoutStructureCount() { return structureCount; }
// A tree-wide change moves both counters. For example, 5 becomes 6, and structureCount becomes 6.
void noteLayoutMutation() { structureCount = ++mutationCount; }
// Advances mutationCount and stamps only this view; structureCount stays behind.
void noteLayoutMutation(View& view) { view.layoutStamp_ = ++mutationCount; }

View::View() : View(Rect()) {}

// selfCell_ is a shared cell pointing at this view, and the destructor nulls it. The frame is
// standardized into bounds at the origin plus a centred position. For example, frame (10, 20, 100,
// 40) gives bounds (0, 0, 100, 40) and position (60, 40).
View::View(const Rect& frame)
    : identifier_(nextViewIdentifier++), selfCell_(std::make_shared<View*>(this)), layer_(Layer::make()) {
    layer_->owningView_ = this;
    Rect standard = frame.standardized();
    layer_->bounds_ = Rect(0, 0, standard.size.width, standard.size.height);
    layer_->position_ = {standard.midX(), standard.midY()};
    center_.set(layer_->position_);
}

// Subviews stay alive if they are held elsewhere, but they lose their superview pointer.
// Constraints lose their installed view, and the layer loses its owner.
View::~View() {
    *selfCell_ = nullptr;
    for (auto& subview : subviews_) subview->superview_ = nullptr;
    for (auto& constraint : constraints_) constraint->installedOn_ = nullptr;
    layer_->owningView_ = nullptr;
}

// ---- Geometry -------------------------------------------------------------------------------

Rect View::frame() const { return layer_->frame(); }

// The frame built from position and bounds size, ignoring the transform. For example, size 100x40
// at (60, 40) gives (10, 20, 100, 40).
Rect View::untransformedFrame() const {
    Size size = layer_->bounds_.size;
    Point position = layer_->position_;
    return Rect(position.x - size.width / 2, position.y - size.height / 2, size.width, size.height);
}

void View::setFrame(const Rect& frame) {
    Rect standard = frame.standardized();
    // Keeps the bounds origin (the scroll offset) and sets size and centre from the standardized
    // frame.
    applyGeometry(Rect(layer_->bounds_.origin, standard.size), {standard.midX(), standard.midY()}, false);
}

Rect View::bounds() const { return layer_->bounds_; }

// Keeps the position, so the view grows or shrinks about its centre.
void View::setBounds(const Rect& bounds) { applyGeometry(bounds.standardized(), layer_->position_, false); }

Point View::center() const { return layer_->position_; }

void View::setCenter(Point center) { applyGeometry(layer_->bounds_, center, false); }

void View::setFrameFromLayout(const Rect& frame) {
    // Not standardized, and marked as coming from layout so that no mutation is stamped.
    applyGeometry(Rect(layer_->bounds_.origin, frame.size), {frame.midX(), frame.midY()}, true);
}

// Layer setters run only on a real change. A change made by code, rather than by layout, stamps a
// mutation, but only for a view that translates its autoresizing mask and already has solver
// variables. Only a size change triggers layout and autoresizing; moving the position or the
// bounds origin does not.
void View::applyGeometry(const Rect& bounds, Point center, bool fromLayout) {
    Size oldSize = layer_->bounds_.size;
    bool positionChanged = !(center == layer_->position_);
    bool boundsChanged = !(bounds == layer_->bounds_);
    if (positionChanged) layer_->setPosition(center);
    if (boundsChanged) layer_->setBounds(bounds);
    if ((positionChanged || boundsChanged) && !fromLayout && translatesAutoresizingMask_ && variables_) {
        noteLayoutMutation(*this);
    }
    center_.set(center);
    if (!(oldSize == bounds.size)) {
        setNeedsLayout();
        boundsSizeDidChange(oldSize);
    }
}

// A subclass hook; by default it autoresizes the subviews.
void View::boundsSizeDidChange(Size oldSize) { resizeSubviewsWithOldSize(oldSize); }

void View::resizeSubviewsWithOldSize(Size oldSize) {
    if (!autoresizesSubviews_) return;
    Size newSize = layer_->bounds_.size;
    double dx = newSize.width - oldSize.width;
    double dy = newSize.height - oldSize.height;
    for (auto& subview : subviews_) {
        unsigned mask = subview->autoresizingMask_;
        // Subviews without a mask, or driven by constraints, are left alone.
        if (mask == AutoresizingMask::kNone || !subview->translatesAutoresizingMask_) continue;
        Rect frame = subview->untransformedFrame();
        // The flexible parts share the change in proportion to their sizes before it (equally when
        // they are all empty), so a view keeps its place relative to the superview.
        auto distribute = [](double delta, double oldLength, bool leading, bool size, bool trailing, double& origin,
                             double& length) {
            // The trailing margin only weighs in the shares, because origin and length do not move
            // for it. For example, old width 300 with origin 50, width 100, and a flexible left
            // margin and width, gives total 150. A change of +60 then moves the origin by 20 to 70
            // and the width by 40 to 140.
            int parts = (leading ? 1 : 0) + (size ? 1 : 0) + (trailing ? 1 : 0);
            if (parts == 0) return;
            // Negative origins, lengths and margins count as zero.
            double leadingPart = leading ? std::max(0.0, origin) : 0;
            double sizePart = size ? std::max(0.0, length) : 0;
            double trailingPart = trailing ? std::max(0.0, oldLength - origin - length) : 0;
            double total = leadingPart + sizePart + trailingPart;
            // With no room to weigh, each flexible part takes an equal share. The trailing share
            // stays in the margin.
            if (total <= 0) {
                if (leading) origin += delta / parts;
                if (size) length += delta / parts;
                return;
            }
            origin += delta * leadingPart / total;
            length += delta * sizePart / total;
        };
        distribute(dx, oldSize.width, mask & AutoresizingMask::kFlexibleLeftMargin,
                   mask & AutoresizingMask::kFlexibleWidth, mask & AutoresizingMask::kFlexibleRightMargin,
                   frame.origin.x, frame.size.width);
        distribute(dy, oldSize.height, mask & AutoresizingMask::kFlexibleTopMargin,
                   mask & AutoresizingMask::kFlexibleHeight, mask & AutoresizingMask::kFlexibleBottomMargin,
                   frame.origin.y, frame.size.height);
        // setFrame may in turn autoresize this subview's own subviews.
        subview->setFrame(frame);
    }
}

AffineTransform View::transform() const { return layer_->transform(); }

void View::setTransform(const AffineTransform& transform) { layer_->setTransform(transform); }

// ---- Appearance -----------------------------------------------------------------------------

void View::setAlpha(double alpha) { layer_->setOpacity(alpha); }

void View::setHidden(bool hidden) { layer_->setHidden(hidden); }

void View::setBackgroundColor(std::optional<Color> color) { layer_->setBackgroundColor(color); }

// Returns the nearest explicit tint up the superview chain.
Color View::tintColor() const {
    for (const View* view = this; view; view = view->superview_) {
        if (view->tintColor_) return *view->tintColor_;
    }
    return kDefaultTint;
}

// Nothing is notified; subviews read the tint on demand.
void View::setTintColor(std::optional<Color> color) { tintColor_ = color; }

// ---- Hierarchy ------------------------------------------------------------------------------

Window* View::window() const {
    const View* top = this;
    while (top->superview_) top = top->superview_;
    // Null unless the topmost ancestor is a Window.
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

// Never null: a view without a superview is its own root.
View* View::rootView() {
    View* top = this;
    while (top->superview_) top = top->superview_;
    return top;
}

// A view counts as its own descendant, and a null argument never matches.
bool View::isDescendantOf(const View* view) const {
    for (const View* current = this; current; current = current->superview_) {
        if (current == view) return true;
    }
    return false;
}

// Depth-first, with the view itself before its subviews in order; the first match wins.
View* View::viewWithTag(long tag) {
    if (tag_ == tag) return this;
    for (auto& subview : subviews_) {
        if (View* found = subview->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    // Ignores null, the view itself and any ancestor, since adding an ancestor would make a cycle.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    // The extra reference keeps the view alive while its old superview drops it.
    std::shared_ptr<View> keep = view;
    // Reordering within the same superview fires no hooks. The index counts positions before
    // removal, so it drops by one when moving forward. For example, [A, B, C] moving A to 3
    // becomes [B, C] and inserts at 2, giving [B, C, A].
    if (keep->superview_ == this) {
        auto current = std::find(subviews_.begin(), subviews_.end(), keep);
        std::size_t from = static_cast<std::size_t>(current - subviews_.begin());
        subviews_.erase(current);
        if (index > from) --index;
        // An index past the end appends.
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
        noteLayoutMutation();
        return;
    }
    // Both windows are read before the move. The hooks then run in this order:
    // willMoveToSuperview, willMoveToWindow over the subtree, removal from the old superview,
    // insertion, didMoveToSuperview, didMoveToWindow, didAddSubview.
    Window* oldWindow = keep->window();
    Window* newWindow = window();
    keep->willMoveToSuperview(this);
    if (oldWindow != newWindow) keep->notifyWindowChange(oldWindow, newWindow, true);
    if (keep->superview_) keep->detachFromSuperview(true);
    // A former root's own engine is dropped, because the new root's engine covers it from now on.
    keep->engine_.reset();
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
    keep->superview_ = this;
    noteLayoutMutation();
    keep->didMoveToSuperview();
    if (oldWindow != newWindow) keep->notifyWindowChange(oldWindow, newWindow, false);
    didAddSubview(keep.get());
    setNeedsLayout();
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    auto found = std::find_if(subviews_.begin(), subviews_.end(),
                              [sibling](const std::shared_ptr<View>& child) { return child.get() == sibling; });
    // When the sibling is not found, the view goes to the front.
    insertSubview(view, found == subviews_.end() ? subviews_.size()
                                                 : static_cast<std::size_t>(found - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    auto found = std::find_if(subviews_.begin(), subviews_.end(),
                              [sibling](const std::shared_ptr<View>& child) { return child.get() == sibling; });
    // When the sibling is not found, the view goes to the back.
    insertSubview(view, found == subviews_.end() ? 0 : static_cast<std::size_t>(found - subviews_.begin()));
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // The extra reference keeps the view alive through the hooks, after detach has erased the
    // parent's pointer to it.
    std::shared_ptr<View> keep;
    for (auto& child : parent->subviews_) {
        if (child.get() == this) keep = child;
    }
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    // Window hooks run only when the view was in a window.
    if (oldWindow) notifyWindowChange(oldWindow, nullptr, true);
    detachFromSuperview(true);
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange(oldWindow, nullptr, false);
}

// The parent's willRemoveSubview runs before anything changes. A first responder inside the
// subtree resigns, and the window's link is cleared regardless of the result. Constraints reaching
// across the cut are removed.
void View::detachFromSuperview(bool notify) {
    View* parent = superview_;
    if (!parent) return;
    if (notify) parent->willRemoveSubview(this);
    if (Window* oldWindow = window()) {
        View* responder = oldWindow->firstResponder();
        if (responder && responder->isDescendantOf(this)) {
            responder->resignFirstResponder();
            oldWindow->firstResponder_ = ViewLink();
        }
    }
    removeConstraintsCrossing(parent);
    auto& siblings = parent->subviews_;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const std::shared_ptr<View>& child) { return child.get() == this; });
    // Holds the view until the function returns, since erasing the sibling entry may drop its last
    // owner.
    std::shared_ptr<View> keep;
    if (found != siblings.end()) {
        keep = *found;
        siblings.erase(found);
    }
    superview_ = nullptr;
    noteLayoutMutation();
    parent->setNeedsLayout();
}

// Checks the old superview and every ancestor for constraints that name a view in the removed
// subtree. They are collected first, because removeConstraint erases from the list being read.
// Constraints installed inside the subtree stay.
void View::removeConstraintsCrossing(View* oldSuperview) {
    for (View* ancestor = oldSuperview; ancestor; ancestor = ancestor->superview_) {
        std::vector<std::shared_ptr<LayoutConstraint>> crossing;
        for (const auto& constraint : ancestor->constraints_) {
            View* first = constraint->firstItem();
            View* second = constraint->secondItem();
            if ((first && first->isDescendantOf(this)) || (second && second->isDescendantOf(this))) {
                crossing.push_back(constraint);
            }
        }
        ancestor->removeConstraints(crossing);
    }
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow, bool before) {
    (void)oldWindow;
    if (before) {
        willMoveToWindow(newWindow);
    } else {
        didMoveToWindow();
    }
    // A copy, so hooks that change the subviews do not disturb the loop. Each parent's hook runs
    // before its children's.
    auto children = subviews_;
    for (auto& child : children) child->notifyWindowChange(oldWindow, newWindow, before);
}

void View::bringSubviewToFront(const View* view) {
    for (auto& child : subviews_) {
        if (child.get() == view) {
            // Goes through insertSubview's reorder path and returns at once, because the vector
            // has changed.
            insertSubview(child, subviews_.size());
            return;
        }
    }
}

void View::sendSubviewToBack(const View* view) {
    for (auto& child : subviews_) {
        if (child.get() == view) {
            insertSubview(child, 0);
            return;
        }
    }
}

// Default hooks do nothing; subclasses override them.
void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// ---- Style classes --------------------------------------------------------------------------

void View::setStyleClass(std::string styleClass) {
    styleClass_ = std::move(styleClass);
    // Applies matching styles immediately. Clearing the class does not undo earlier styling.
    if (!styleClass_.empty()) StyleEngine::shared().styleView(*this);
}

// Classes are space-separated tokens matched whole. For example, "primary large" has "large" but
// not "larg". Empty tokens from doubled spaces never match a non-empty name.
bool View::hasStyleClass(const std::string& name) const {
    std::size_t start = 0;
    while (start < styleClass_.size()) {
        std::size_t end = styleClass_.find(' ', start);
        if (end == std::string::npos) end = styleClass_.size();
        if (styleClass_.compare(start, end - start, name) == 0 && end - start == name.size()) return true;
        start = end + 1;
    }
    return false;
}

void View::applyStyle(const StyleDeclarations& style) {
    // Only fields the declarations set are applied.
    if (style.backgroundColor) setBackgroundColor(style.backgroundColor);
    if (style.borderWidth) layer_->setBorderWidth(*style.borderWidth);
    if (style.borderColor) layer_->setBorderColor(style.borderColor);
    if (style.cornerRadius) layer_->setCornerRadius(*style.cornerRadius);
    if (style.tintColor) setTintColor(style.tintColor);
    if (style.opacity) setAlpha(*style.opacity);
}

// ---- Layout ---------------------------------------------------------------------------------

void View::setNeedsLayout() {
    needsLayout_ = true;
    // Outside a window nothing is scheduled; the flag waits for layoutIfNeeded.
    scheduleLayout();
}

void View::scheduleLayout() {
    if (Window* owner = window()) owner->scheduleLayoutPass();
}

// Lays out the whole tree from the root, not just this view.
void View::layoutIfNeeded() { rootView()->runLayoutPass(); }

bool View::treeNeedsWork() const {
    if (needsLayout_ || needsUpdateConstraints_) return true;
    return std::any_of(subviews_.begin(), subviews_.end(),
                       [](const std::shared_ptr<View>& child) { return child->treeNeedsWork(); });
}

// Post-order, so subviews update their constraints before their parent does, iterating over a copy
// of the list.
void View::updateConstraintsTree() {
    auto children = subviews_;
    for (auto& child : children) child->updateConstraintsTree();
    if (needsUpdateConstraints_) {
        needsUpdateConstraints_ = false;
        updateConstraints();
    }
}

// Flags a view for layout when a constraint-driven child's solved frame differs from its current
// frame. This is how layoutTree comes to apply engine results.
void View::markParentsOfMovedViews(LayoutEngine& engine) {
    for (auto& child : subviews_) {
        if (!child->translatesAutoresizingMask_ && engine.participates(*child) &&
            !(engine.solvedFrame(*child) == child->untransformedFrame())) {
            needsLayout_ = true;
        }
        child->markParentsOfMovedViews(engine);
    }
}

void View::runLayoutPass() {
    std::shared_ptr<View> keepAlive;
    // Keeps the root alive if a hook drops its last owner during the pass.
    if (!weak_from_this().expired()) keepAlive = shared_from_this();
    for (int iteration = 0; iteration < kMaximumLayoutIterations; ++iteration) {
        updateConstraintsTree();
        // Created once per root and kept until the view becomes someone's subview.
        if (!engine_) engine_ = std::make_unique<LayoutEngine>(*this, LayoutEngine::Mode::Tree);
        engine_->ensureSolved();
        if (engine_->hasParticipants()) {
            // A constraint-driven root takes the solved root size.
            if (!translatesAutoresizingMask_) {
                Size size = engine_->solvedRootSize();
                if (!(size == layer_->bounds_.size)) {
                    applyGeometry(Rect(layer_->bounds_.origin, size), layer_->position_, true);
                }
            }
            markParentsOfMovedViews(*engine_);
        }
        layoutTree();
        // Repeats because layoutSubviews or the hooks may dirty the tree again; after ten rounds
        // it logs a warning and stops.
        if (!treeNeedsWork()) return;
    }
    logMessage(LogLevel::Warning, "Layout did not settle; giving up on this pass");
}

// Pre-order. A child that a parent's layoutSubviews moved elsewhere is skipped.
void View::layoutTree() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    auto children = subviews_;
    for (auto& child : children) {
        if (child->superview_ == this) child->layoutTree();
    }
}

// Uses the root's engine. Before any layout pass there is none, and nothing happens. Only
// constraint-driven children that the engine knows are moved.
void View::layoutSubviews() {
    View* root = rootView();
    LayoutEngine* layoutEngine = root->engine_.get();
    if (!layoutEngine) return;
    layoutEngine->ensureSolved();
    for (auto& child : subviews_) {
        if (!child->translatesAutoresizingMask_ && layoutEngine->participates(*child)) {
            child->setFrameFromLayout(layoutEngine->solvedFrame(*child));
        }
    }
}

void View::setNeedsUpdateConstraints() {
    needsUpdateConstraints_ = true;
    scheduleLayout();
}

void View::updateConstraintsIfNeeded() { updateConstraintsTree(); }

void View::updateConstraints() {}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    // Does nothing when the value is unchanged.
    if (translates == translatesAutoresizingMask_) return;
    translatesAutoresizingMask_ = translates;
    noteLayoutMutation();
    if (superview_) superview_->setNeedsLayout();
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    // Adding twice to the same view is ignored, and a constraint installed elsewhere is moved
    // here.
    if (!constraint || constraint->installedOn_ == this) return;
    if (constraint->installedOn_) constraint->installedOn_->removeConstraint(constraint);
    constraints_.push_back(constraint);
    constraint->installedOn_ = this;
    noteLayoutMutation();
    setNeedsLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) addConstraint(constraint);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    auto found = std::find(constraints_.begin(), constraints_.end(), constraint);
    // A constraint not installed on this view is ignored.
    if (found == constraints_.end()) return;
    constraint->installedOn_ = nullptr;
    constraints_.erase(found);
    noteLayoutMutation();
    setNeedsLayout();
}

void View::removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) removeConstraint(constraint);
}

// Gathers constraints naming the view as either item, from this view first and then its subviews
// depth-first.
std::vector<std::shared_ptr<LayoutConstraint>> View::constraintsAffecting(const View* view) const {
    std::vector<std::shared_ptr<LayoutConstraint>> result;
    for (const auto& constraint : constraints_) {
        if (constraint->firstItem() == view || constraint->secondItem() == view) result.push_back(constraint);
    }
    for (const auto& child : subviews_) {
        auto more = child->constraintsAffecting(view);
        result.insert(result.end(), more.begin(), more.end());
    }
    return result;
}

Size View::intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }

Size View::intrinsicContentSizeForWidth(double) const { return intrinsicContentSize(); }

// Stamps this view and flags both it and its superview for layout.
void View::invalidateIntrinsicContentSize() {
    noteLayoutMutation(*this);
    setNeedsLayout();
    if (superview_) superview_->setNeedsLayout();
}

double View::contentHuggingPriority(LayoutAxis axis) const { return hugging_[static_cast<int>(axis)]; }

void View::setContentHuggingPriority(double priority, LayoutAxis axis) {
    hugging_[static_cast<int>(axis)] = priority;
    noteLayoutMutation(*this);
}

double View::contentCompressionResistancePriority(LayoutAxis axis) const {
    return compression_[static_cast<int>(axis)];
}

void View::setContentCompressionResistancePriority(double priority, LayoutAxis axis) {
    compression_[static_cast<int>(axis)] = priority;
    noteLayoutMutation(*this);
}

// By default both baselines sit at the bottom edge.
double View::firstBaselineOffsetFromTop() const { return layer_->bounds_.size.height; }

double View::lastBaselineOffsetFromBottom() const { return 0; }

// The default keeps the current size, so sizeToFit changes nothing unless overridden.
Size View::sizeThatFits(Size) const { return layer_->bounds_.size; }

void View::sizeToFit() {
    Size size = sizeThatFits(layer_->bounds_.size);
    // Keeps the untransformed origin, not the centre, when resizing.
    Rect frame = untransformedFrame();
    setFrame(Rect(frame.origin, size));
}

Size View::systemLayoutSizeFittingSize(Size targetSize) {
    return systemLayoutSizeFittingSize(targetSize, LayoutPriority::kFittingSizeLevel, LayoutPriority::kFittingSizeLevel);
}

// Uses a separate Fitting-mode engine and leaves the tree's engine untouched. Constraints are
// updated first.
Size View::systemLayoutSizeFittingSize(Size targetSize, double horizontalPriority, double verticalPriority) {
    updateConstraintsTree();
    LayoutEngine fitting(*this, LayoutEngine::Mode::Fitting);
    fitting.setFittingTarget(targetSize, horizontalPriority, verticalPriority);
    fitting.solve();
    return fitting.solvedRootSize();
}

SolverVariables& View::layoutVariables() {
    if (!variables_) variables_ = std::make_unique<SolverVariables>();
    return *variables_;
}

// ---- Coordinates and hit testing ------------------------------------------------------------

namespace {
// From a view's bounds to its superview's bounds, and back.
Point outward(const View& view, Point point) {
    // Measures the point from the bounds centre, applies the transform and adds the centre. For
    // example, bounds (0, 0, 100, 40) at centre (60, 40) without a transform maps (0, 0) through
    // (-50, -20) to (10, 20).
    Rect bounds = view.bounds();
    Point local{point.x - (bounds.origin.x + bounds.size.width / 2), point.y - (bounds.origin.y + bounds.size.height / 2)};
    Point moved = view.transform().apply(local);
    Point center = view.center();
    return {moved.x + center.x, moved.y + center.y};
}

Point inward(const View& view, Point point) {
    Point center = view.center();
    Point local = view.transform().inverted().apply(Point{point.x - center.x, point.y - center.y});
    Rect bounds = view.bounds();
    return {local.x + bounds.origin.x + bounds.size.width / 2, local.y + bounds.origin.y + bounds.size.height / 2};
}

// To the root's bounds (a window's bounds are window coordinates).
Point toRoot(const View& view, Point point) {
    // Stops below the root, so the root's own transform and centre are never applied.
    for (const View* current = &view; current->superview(); current = current->superview()) {
        point = outward(*current, point);
    }
    return point;
}

Point fromRoot(const View& view, Point point) {
    std::vector<const View*> chain;
    // Applies the inverse steps from the view just below the root down to the view.
    for (const View* current = &view; current->superview(); current = current->superview()) chain.push_back(current);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = inward(**it, point);
    return point;
}
}  // namespace

Point View::convertPointTo(Point point, const View* view) const {
    Point inRoot = toRoot(*this, point);
    // A null view means the root's coordinates.
    return view ? fromRoot(*view, inRoot) : inRoot;
}

Point View::convertPointFrom(Point point, const View* view) const {
    Point inRoot = view ? toRoot(*view, point) : point;
    return fromRoot(*this, inRoot);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const {
    Rect result = Rect::null();
    // The result is the axis-aligned box around the four converted corners, so a rotated rect
    // yields its enclosing box.
    for (Point corner : {Point{rect.minX(), rect.minY()}, Point{rect.maxX(), rect.minY()}, Point{rect.minX(), rect.maxY()},
                         Point{rect.maxX(), rect.maxY()}}) {
        Point converted = convertPointTo(corner, view);
        result = result.unionWith(Rect(converted.x, converted.y, 0, 0));
    }
    return result;
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
    Rect result = Rect::null();
    for (Point corner : {Point{rect.minX(), rect.minY()}, Point{rect.maxX(), rect.minY()}, Point{rect.minX(), rect.maxY()},
                         Point{rect.maxX(), rect.maxY()}}) {
        Point converted = convertPointFrom(corner, view);
        result = result.unionWith(Rect(converted.x, converted.y, 0, 0));
    }
    return result;
}

View* View::hitTest(Point point) {
    // Hidden, non-interactive, nearly transparent and layout-helper views are never hit, and
    // neither are their subtrees.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01 || isLayoutHelper()) return nullptr;
    // Subviews outside their parent's bounds cannot be hit.
    if (!pointInside(point)) return nullptr;
    // The frontmost (last) subview is tried first, with the point converted into its bounds.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* child = it->get();
        if (View* hit = child->hitTest(inward(*child, point))) return hit;
    }
    return this;
}

// Uses bounds in the view's own coordinates, including the bounds origin.
bool View::pointInside(Point point) const { return layer_->bounds_.containsPoint(point); }

// ---- First responder ------------------------------------------------------------------------

bool View::becomeFirstResponder() {
    // Fails when the view cannot become first responder, has no window, or the current first
    // responder refuses to resign.
    if (!canBecomeFirstResponder()) return false;
    Window* owner = window();
    if (!owner) return false;
    if (View* current = owner->firstResponder(); current && current != this) {
        if (!current->resignFirstResponder()) return false;
    }
    owner->firstResponder_ = link();
    return true;
}

bool View::resignFirstResponder() {
    Window* owner = window();
    // Always succeeds, and only clears the window's link when this view holds it.
    if (owner && owner->firstResponder() == this) owner->firstResponder_ = ViewLink();
    return true;
}

bool View::isFirstResponder() const {
    Window* owner = window();
    return owner && owner->firstResponder() == this;
}

// ---- Drawing and description ----------------------------------------------------------------

void View::drawContent(GraphicsContext&) const {}

// Adds nothing by default.
void View::describeFields(std::vector<std::string>&) const {}

}  // namespace platform::ui
