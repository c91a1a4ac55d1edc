#pragma once
// A view: a rectangle in a tree of views, with a layer to draw with. The tree is headless: views
// are laid out for real (frames, autoresizing, and auto layout through the LayoutEngine of the
// tree's root), drawn only by the renderer, and touched only through hit testing.
//
// Ownership: a view owns its subviews, its layer and the constraints installed on it. The
// superview link is a back link that the superview sets and clears (it never dangles: a view
// clears it in its subviews when it dies). Constraints refer to their views through ViewLinks,
// which go empty when the view dies.
//
// Subclassing: override intrinsicContentSize, sizeThatFits, layoutSubviews, updateConstraints,
// the move hooks, hitTest/pointInside, drawContent, applyStyle and describeFields; call the
// base where the platform would. Views are made with std::make_shared (or `makeView<T>` /
// `makeAutoLayoutView<T>`); constructors may build subviews and constraints.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/GraphicsContext.hpp"
#include "Platform/UIKit/Layer.hpp"
#include "Platform/UIKit/LayoutTypes.hpp"
#include "Platform/UIKit/SolverVariables.hpp"

namespace platform::ui {

class LayoutConstraint;
class LayoutEngine;
class Window;
struct StyleDeclarations;

// A non-owning link to a view that goes empty when the view dies.
class ViewLink {
public:
    ViewLink() = default;
    View* get() const { return cell_ ? *cell_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class View;
    explicit ViewLink(std::shared_ptr<View*> cell) : cell_(std::move(cell)) {}
    std::shared_ptr<View*> cell_;
};

namespace AutoresizingMask {
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kFlexibleLeftMargin = 1u << 0;
inline constexpr unsigned kFlexibleWidth = 1u << 1;
inline constexpr unsigned kFlexibleRightMargin = 1u << 2;
inline constexpr unsigned kFlexibleTopMargin = 1u << 3;
inline constexpr unsigned kFlexibleHeight = 1u << 4;
inline constexpr unsigned kFlexibleBottomMargin = 1u << 5;
}  // namespace AutoresizingMask

enum class ContentMode { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2, Center = 4, Top = 5, Left = 7 };

// Fitting targets for systemLayoutSizeFittingSize.
inline constexpr Size kLayoutFittingCompressedSize{0, 0};
inline constexpr Size kLayoutFittingExpandedSize{100000, 100000};

class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name shown in text dumps.
    virtual std::string className() const { return "View"; }
    std::uint64_t identifier() const { return identifier_; }
    ViewLink link() const { return ViewLink(selfCell_); }

    // ---- Geometry -------------------------------------------------------------------------
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const;
    void setBounds(const Rect& bounds);
    Point center() const;
    void setCenter(Point center);
    // The values of `center`: the current one on subscription, then every write.
    Signal<Point> centerSignal() const { return center_.signal(); }
    AffineTransform transform() const;
    void setTransform(const AffineTransform& transform);

    // ---- Appearance -----------------------------------------------------------------------
    Layer& layer() { return *layer_; }
    const Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& layerPointer() const { return layer_; }
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::optional<Color> color);
    // The tint colour set here, else the superview's, else the platform's blue.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    std::string accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) { accessibilityIdentifier_ = std::move(identifier); }

    // ---- Hierarchy ------------------------------------------------------------------------
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The window the view is in, if any.
    Window* window() const;
    // The topmost ancestor (the view itself when it has no superview).
    View* rootView();
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* view) const;
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(long tag);

    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // ---- Style classes --------------------------------------------------------------------
    // A space-separated list of class names; setting it styles the view at once from the
    // stylesheet. A view without classes keeps what it had and is left out of restyling.
    const std::string& styleClass() const { return styleClass_; }
    void setStyleClass(std::string styleClass);
    bool hasStyleClass(const std::string& name) const;
    // Applies what the stylesheet says; subclasses add their own properties.
    virtual void applyStyle(const StyleDeclarations& style);

    // ---- Layout ---------------------------------------------------------------------------
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out the tree this view is in, now, if anything in it needs layout.
    void layoutIfNeeded();
    // Places the subviews; the base applies the auto-layout frames of subviews laid out by
    // constraints. Overrides call it first.
    virtual void layoutSubviews();

    void setNeedsUpdateConstraints();
    bool needsUpdateConstraints() const { return needsUpdateConstraints_; }
    void updateConstraintsIfNeeded();
    // Overrides add or update their constraints and then call the base.
    virtual void updateConstraints();

    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }

    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    // Every installed constraint, in this view and its subtree, that mentions the view.
    std::vector<std::shared_ptr<LayoutConstraint>> constraintsAffecting(const View* view) const;

    // The natural size of the content; kNoIntrinsicMetric in a dimension that has none.
    virtual Size intrinsicContentSize() const;
    // Views whose intrinsic height follows their width (wrapping text) say so, and measure at a
    // given width (NaN: unknown, measure unconstrained).
    virtual bool hasWidthDependentIntrinsicHeight() const { return false; }
    virtual Size intrinsicContentSizeForWidth(double width) const;
    void invalidateIntrinsicContentSize();
    double contentHuggingPriority(LayoutAxis axis) const;
    void setContentHuggingPriority(double priority, LayoutAxis axis);
    double contentCompressionResistancePriority(LayoutAxis axis) const;
    void setContentCompressionResistancePriority(double priority, LayoutAxis axis);

    // Baselines for the baseline attributes: offsets of the first baseline from the top and of
    // the last one from the bottom. A plain view's baselines are its bottom edge.
    virtual double firstBaselineOffsetFromTop() const;
    virtual double lastBaselineOffsetFromBottom() const;

    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // The smallest (or largest) size the view's constraints allow, solving its subtree alone.
    Size systemLayoutSizeFittingSize(Size targetSize);
    Size systemLayoutSizeFittingSize(Size targetSize, double horizontalPriority, double verticalPriority);

    // ---- Coordinates and hit testing ----------------------------------------------------
    // A point or rectangle in this view's bounds, in `view`'s (nullptr: the window's or root's).
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    // The deepest visible, interactive view that contains the point (in this view's bounds).
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // ---- First responder ------------------------------------------------------------------
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // ---- Drawing and description --------------------------------------------------------
    // Draws the view's own content in its bounds (after the background, before the subviews).
    virtual void drawContent(GraphicsContext& context) const;
    // Extra fields for the text dump ("text=\"...\"").
    virtual void describeFields(std::vector<std::string>& fields) const;
    // Whether the renderer and dumps show this view (layout guides say no).
    virtual bool isLayoutHelper() const { return false; }

    // ---- Engine access (for the layout engine and subclasses in this kit) ---------------
    SolverVariables& layoutVariables();
    bool hasLayoutVariables() const { return variables_ != nullptr; }
    // Sets the frame from solved values without marking constraints stale.
    void setFrameFromLayout(const Rect& frame);

protected:
    // Called when the bounds size changed (the base resizes autoresizing subviews).
    virtual void boundsSizeDidChange(Size oldSize);

private:
    friend class LayoutConstraint;
    friend class LayoutEngine;
    friend void noteLayoutMutation(View& view);
    friend class Window;

    void applyGeometry(const Rect& bounds, Point center, bool fromLayout);
    void detachFromSuperview(bool notify);
    void notifyWindowChange(Window* oldWindow, Window* newWindow, bool before);
    void removeConstraintsCrossing(View* oldSuperview);
    void scheduleLayout();
    void runLayoutPass();
    void layoutTree();
    void markParentsOfMovedViews(LayoutEngine& engine);
    Rect untransformedFrame() const;
    void updateConstraintsTree();
    bool treeNeedsWork() const;
    LayoutEngine* engine() const { return engine_.get(); }
    void resizeSubviewsWithOldSize(Size oldSize);

    std::uint64_t identifier_;
    // The layout mutation count at this view's last change of its own.
    std::uint64_t layoutStamp_ = 0;
    std::shared_ptr<View*> selfCell_;
    std::shared_ptr<Layer> layer_;
    Property<Point> center_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::unique_ptr<LayoutEngine> engine_;
    std::unique_ptr<SolverVariables> variables_;

    std::optional<Color> tintColor_;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool userInteractionEnabled_ = true;
    long tag_ = 0;
    std::string accessibilityIdentifier_;
    std::string styleClass_;

    bool needsLayout_ = true;
    bool needsUpdateConstraints_ = true;
    bool translatesAutoresizingMask_ = true;
    unsigned autoresizingMask_ = AutoresizingMask::kNone;
    bool autoresizesSubviews_ = true;
    double hugging_[2] = {250, 250};
    double compression_[2] = {750, 750};
};

// Makes a view of type T (constructor arguments forwarded).
template <typename T, typename... Arguments>
std::shared_ptr<T> makeView(Arguments&&... arguments) {
    return std::make_shared<T>(std::forward<Arguments>(arguments)...);
}

// Makes a view of type T for auto layout: no autoresizing-mask constraints.
template <typename T = View, typename... Arguments>
std::shared_ptr<T> makeAutoLayoutView(Arguments&&... arguments) {
    auto view = std::make_shared<T>(std::forward<Arguments>(arguments)...);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// Bumped by every change that may alter a solved layout; layout engines compare it.
std::uint64_t layoutMutationCount();
// The count at the last change to the shape of any tree (views or constraints added or removed,
// a view turned over to auto layout or back).
std::uint64_t layoutStructureCount();
// A change to the shape of a tree.
void noteLayoutMutation();
// A change to one view alone (its frame, intrinsic size, priorities, or the constants and
// priorities of the constraints installed on it); its engine looks at that view again.
void noteLayoutMutation(View& view);

}  // namespace platform::ui
