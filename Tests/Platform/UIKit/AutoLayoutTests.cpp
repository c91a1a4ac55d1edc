/*
 * Tests constraint layout. Helper functions create constraints and install each on the nearest
 * common ancestor of its views, and layoutIfNeeded solves them into frames, together with
 * intrinsic sizes, priorities, baselines, layout guides and views placed by frame. A constraint
 * that cannot be installed or satisfied is logged and dropped, which ScopedLogCapture checks. The
 * Rows fixture builds a list-like tree, so that a tree changed in place can be compared frame by
 * frame with one built fresh. Further tests check determinism, fitting size and how priorities map
 * to solver strengths.
 */
#include "Platform/UIKit/AutoLayout.hpp"

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/LayoutEngine.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Returns a root with a fixed frame, 320 by 480 by default, and no superview, so its frame stays
// as given.
std::shared_ptr<View> container(double width = 320, double height = 480) {
    return std::make_shared<View>(Rect(0, 0, width, height));
}

// EdgeInsets run top, left, bottom, right: x = 20, y = 10, width 320 - 20 - 40 = 260, height 480 -
// 10 - 30 = 440. Pinning also turns off autoresizing-mask translation.
TEST(AutoLayoutTests, PinsToSuperviewEdgesWithInsets) {
    auto root = container();
    auto child = std::make_shared<View>();
    root->addSubview(child);
    pinEdgesToSuperviewEdges(*child, EdgeInsets{10, 20, 30, 40});
    root->layoutIfNeeded();
    EXPECT_EQ(child->frame(), Rect(20, 10, 260, 440));
    EXPECT_FALSE(child->translatesAutoresizingMaskIntoConstraints());
}

// left and right first meet at root, so the constraint between them goes there, while a width on
// one view goes on that view. orphan shares no ancestor with left, so activating the constraint
// fails: it stays inactive and the failure is logged.
TEST(AutoLayoutTests, ConstraintsAreInstalledOnTheNearestCommonAncestor) {
    auto root = container();
    auto left = std::make_shared<View>();
    auto holder = std::make_shared<View>();
    auto right = std::make_shared<View>();
    root->addSubview(left);
    root->addSubview(holder);
    holder->addSubview(right);
    auto sideBySide = pinEdge(*right, Edge::Left, Edge::Right, *left, 8);
    EXPECT_EQ(sideBySide->installedOn(), root.get());
    auto inner = setDimension(*right, Dimension::Width, 50);
    EXPECT_EQ(inner->installedOn(), right.get());
    auto orphan = std::make_shared<View>();
    ScopedLogCapture log;
    auto stray = LayoutConstraint::make(*orphan, LayoutAttribute::Top, LayoutRelation::Equal, left.get(), LayoutAttribute::Top);
    stray->setActive(true);
    EXPECT_FALSE(stray->isActive());
    EXPECT_TRUE(log.contains("no common ancestor"));
}

// placed keeps the frame it was given while constrained is solved inside it: width 100 - 4 - 4 =
// 92. Widening placed to 200 gives 192 on the next pass.
TEST(AutoLayoutTests, FramePlacedViewsKeepTheirFramesBesideConstrainedOnes) {
    auto root = container();
    auto placed = std::make_shared<View>(Rect(5, 6, 100, 50));
    auto constrained = std::make_shared<View>();
    root->addSubview(placed);
    placed->addSubview(constrained);
    pinEdgeToSuperviewEdge(*constrained, Edge::Top, 4);
    pinEdgeToSuperviewEdge(*constrained, Edge::Left, 4);
    pinEdgeToSuperviewEdge(*constrained, Edge::Right, 4);
    setDimension(*constrained, Dimension::Height, 10);
    root->layoutIfNeeded();
    EXPECT_EQ(placed->frame(), Rect(5, 6, 100, 50));
    EXPECT_EQ(constrained->frame(), Rect(4, 4, 92, 10));

    placed->setFrame(Rect(0, 0, 200, 50));
    root->layoutIfNeeded();
    EXPECT_EQ(constrained->frame(), Rect(4, 4, 192, 10));
}

// The ratio acts as height over width here: a width of 375 gives a height of 0.5625 * 375 =
// 210.9375.
TEST(AutoLayoutTests, AspectRatioConstraintHolds) {
    auto root = container(375, 667);
    auto image = std::make_shared<View>();
    root->addSubview(image);
    pinEdgeToSuperviewEdge(*image, Edge::Top);
    pinEdgeToSuperviewEdge(*image, Edge::Left);
    pinEdgeToSuperviewEdge(*image, Edge::Right);
    setAspectRatio(*image, 0.5625);
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(image->frame().size.width, 375);
    EXPECT_DOUBLE_EQ(image->frame().size.height, 0.5625 * 375);
}

// The two required widths conflict, and the 200 one is dropped, leaving 100. Centering in 320 by
// 480 gives x = (320 - 100) / 2 = 110 and y = (480 - 20) / 2 = 230. A later full pass does not log
// the conflict again.
TEST(AutoLayoutTests, AnUnsatisfiableRequiredConstraintIsLoggedDroppedAndLayoutGoesOn) {
    auto root = container();
    auto box = std::make_shared<View>();
    root->addSubview(box);
    setDimension(*box, Dimension::Width, 100);
    auto conflict = setDimension(*box, Dimension::Width, 200);
    centerInSuperview(*box);
    setDimension(*box, Dimension::Height, 20);
    ScopedLogCapture log;
    root->layoutIfNeeded();
    EXPECT_TRUE(log.contains("Unable to simultaneously satisfy constraints"));
    EXPECT_EQ(box->frame(), Rect(110, 230, 100, 20));

    log.clear();
    root->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_FALSE(log.contains("Unable to simultaneously satisfy"));  // reported once
}

// setConstant marks root as needing layout, and the new constant takes effect on the next
// layoutIfNeeded.
TEST(AutoLayoutTests, ChangingAConstantMovesTheViewOnTheNextPass) {
    auto root = container();
    auto box = std::make_shared<View>();
    root->addSubview(box);
    auto top = pinEdgeToSuperviewEdge(*box, Edge::Top, 10);
    pinEdgeToSuperviewEdge(*box, Edge::Left);
    setDimensionsToSize(*box, {50, 50});
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame().origin.y, 10);
    top->setConstant(0);
    EXPECT_TRUE(root->needsLayout());
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame().origin.y, 0);
    top->setActive(false);
    EXPECT_FALSE(top->isActive());
}

// The required width of at most 500 caps everything. Of the two optional widths, the high-priority
// 300 beats the low-priority 1000, so the width is 300.
TEST(AutoLayoutTests, LowerPriorityGivesWayAndInequalitiesBound) {
    auto root = container();
    auto box = std::make_shared<View>();
    root->addSubview(box);
    pinEdgeToSuperviewEdge(*box, Edge::Top);
    pinEdgeToSuperviewEdge(*box, Edge::Left);
    setDimension(*box, Dimension::Height, 10);
    setDimension(*box, Dimension::Width, 500, LayoutRelation::LessOrEqual);
    withPriority(LayoutPriority::kDefaultLow, [&] { setDimension(*box, Dimension::Width, 1000); });
    withPriority(LayoutPriority::kDefaultHigh, [&] { setDimension(*box, Dimension::Width, 300); });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame().size.width, 300);
}

// Pinned only at its top-left, the label takes exactly its intrinsic size. A width of 300 at
// priority 200 cannot beat hugging at 250. Lowering hugging to 100 lets the 300 win.
TEST(AutoLayoutTests, IntrinsicSizesHugAndResist) {
    auto root = container();
    auto label = makeAutoLayoutView<Label>();
    label->setText("Hello");
    root->addSubview(label);
    pinEdgeToSuperviewEdge(*label, Edge::Left, 10);
    pinEdgeToSuperviewEdge(*label, Edge::Top, 10);
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame().size, label->intrinsicContentSize());

    // Pulled wider by a weak constraint: hugging at 250 holds it against a 200 pull.
    withPriority(200, [&] { setDimension(*label, Dimension::Width, 300); });
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame().size.width, label->intrinsicContentSize().width);
    label->setContentHuggingPriority(100, LayoutAxis::Horizontal);
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame().size.width, 300);
}

// Aligning first baselines puts the small label's top lower than the big one's, since its baseline
// sits closer to its top. The big top is pinned at 20, so its baseline lands at 20 plus the
// 30-point font's ascender.
TEST(AutoLayoutTests, FirstBaselinesOfDifferentFontsAlign) {
    auto root = container();
    auto big = makeAutoLayoutView<Label>();
    big->setFont(Font::systemFont(30));
    big->setText("Big");
    auto small = makeAutoLayoutView<Label>();
    small->setFont(Font::systemFont(10));
    small->setText("small");
    root->addSubview(big);
    root->addSubview(small);
    pinEdgeToSuperviewEdge(*big, Edge::Top, 20);
    pinEdgeToSuperviewEdge(*big, Edge::Left);
    pinEdge(*small, Edge::Left, Edge::Right, *big, 4);
    alignAxis(*small, Axis::FirstBaseline, *big);
    root->layoutIfNeeded();
    double bigBaseline = big->frame().minY() + big->firstBaselineOffsetFromTop();
    double smallBaseline = small->frame().minY() + small->firstBaselineOffsetFromTop();
    EXPECT_NEAR(bigBaseline, smallBaseline, 1e-6);
    EXPECT_GT(small->frame().minY(), big->frame().minY());
    EXPECT_NEAR(bigBaseline, 20 + Font::systemFont(30).ascender(), 1e-6);
}

// With numberOfLines 0 the text wraps. Zero insets pin the width to 200, and the height is
// whatever sizeThatFits gives at that width, here more than two lines.
TEST(AutoLayoutTests, WrappingLabelsTakeTheHeightOfTheirWidth) {
    auto root = container(200, 400);
    auto label = makeAutoLayoutView<Label>();
    label->setNumberOfLines(0);
    label->setText("one two three four five six seven eight nine ten eleven twelve");
    root->addSubview(label);
    pinEdgesToSuperviewEdgesExcluding(*label, {}, Edge::Bottom);
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame().size.width, 200);
    double oneLine = ceilToPixel(label->font().lineHeight());
    EXPECT_GT(label->frame().size.height, 2 * oneLine);
    EXPECT_EQ(label->frame().size.height, label->sizeThatFits({200, 0}).height);
}

// between lies across root, so removing b deactivates it. own sits on b itself and stays active.
TEST(AutoLayoutTests, RemovingAViewRemovesTheConstraintsThatCrossItsSuperview) {
    auto root = container();
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    root->addSubview(a);
    root->addSubview(b);
    auto between = pinEdge(*b, Edge::Top, Edge::Bottom, *a);
    auto own = setDimension(*b, Dimension::Height, 10);
    b->removeFromSuperview();
    EXPECT_FALSE(between->isActive());
    EXPECT_TRUE(own->isActive());
    EXPECT_EQ(b->superview(), nullptr);
}

// content runs from 64 down to 480 - 49, so its height is 367. Shortening the top guide to 20
// moves it up on the next pass.
TEST(AutoLayoutTests, LayoutGuidesOffsetPinnedViews) {
    auto root = container(320, 480);
    auto top = LayoutGuide::install(*root, LayoutGuide::Kind::Top, 64);
    auto bottom = LayoutGuide::install(*root, LayoutGuide::Kind::Bottom, 49);
    auto content = std::make_shared<View>();
    root->addSubview(content);
    pinToTopLayoutGuide(*content, *top);
    pinToBottomLayoutGuide(*content, *bottom);
    pinEdgeToSuperviewEdge(*content, Edge::Left);
    pinEdgeToSuperviewEdge(*content, Edge::Right);
    root->layoutIfNeeded();
    EXPECT_EQ(content->frame(), Rect(0, 64, 320, 480 - 64 - 49));
    top->setLength(20);
    root->layoutIfNeeded();
    EXPECT_EQ(content->frame().minY(), 20);
}

// cell has neither a frame nor a superview, so the fitting call solves this subtree alone. The
// compressed width is 8 + 8 plus the subtitle's width, the wider of the two labels. With the width
// fixed at 300 at required priority and the height left at fitting-size level, the height matches
// the compressed result.
TEST(AutoLayoutTests, CompressedFittingSizeSolvesTheSubtreeAlone) {
    auto cell = std::make_shared<View>();
    auto title = makeAutoLayoutView<Label>();
    title->setText("Title");
    auto subtitle = makeAutoLayoutView<Label>();
    subtitle->setText("A longer subtitle");
    cell->addSubview(title);
    cell->addSubview(subtitle);
    pinEdgesToSuperviewEdgesExcluding(*title, EdgeInsets{8, 8, 8, 8}, Edge::Bottom);
    pinEdge(*subtitle, Edge::Top, Edge::Bottom, *title, 4);
    pinEdgesToSuperviewEdgesExcluding(*subtitle, EdgeInsets{8, 8, 8, 8}, Edge::Top);
    Size size = cell->systemLayoutSizeFittingSize(kLayoutFittingCompressedSize);
    EXPECT_DOUBLE_EQ(size.width, 16 + subtitle->intrinsicContentSize().width);
    EXPECT_DOUBLE_EQ(size.height, 8 + title->intrinsicContentSize().height + 4 +
                                      subtitle->intrinsicContentSize().height + 8);
    // With the width fixed, the height follows.
    Size fixed = cell->systemLayoutSizeFittingSize({300, 0}, LayoutPriority::kRequired, LayoutPriority::kFittingSizeLevel);
    EXPECT_EQ(fixed.width, 300);
    EXPECT_EQ(fixed.height, size.height);
}

// A window does not lay out when a subview is added. The child keeps an empty frame until the run
// loop turn that runUntilIdle runs.
TEST(AutoLayoutTests, WindowsLayOutOnTheNextRunLoopTurn) {
    VirtualTimeScope time;
    Window window(Rect(0, 0, 320, 480));
    auto child = std::make_shared<View>();
    window.addSubview(child);
    pinEdgesToSuperviewEdges(*child);
    EXPECT_EQ(child->frame(), Rect());
    time.runUntilIdle();
    EXPECT_EQ(child->frame(), Rect(0, 0, 320, 480));
}

// Rows like a list's: a title, a detail on the title's baseline, a badge kept clear of the detail,
// a wrapping note and a view placed by frame. The state a tree is built with, or changed to.
struct RowsState {
    // Defaults match the first state the tree is built with. Each step in the change test edits
    // one or more fields.
    double width = 320;
    std::string title = "Title";
    double badgeInset = 8;
    double detailHugging = 250;
    double framedLeft = 4;
    bool operator==(const RowsState&) const = default;
};

// Builds three stacked rows of constrained views and keeps handles to the labels, the frame-placed
// views and the badge inset constraints, which apply updates.
class Rows {
public:
    // The first row is pinned to the root's top and each later row to the bottom of the one
    // before, with all rows pinned left and right. The constructor ends by calling apply, so a
    // fresh tree and a changed one set their variable parts by the same path.
    explicit Rows(const RowsState& state) : root_(container(state.width, 600)) {
        for (int row = 0; row < 3; ++row) {
            auto rowView = makeAutoLayoutView<View>();
            root_->addSubview(rowView);
            pinEdgeToSuperviewEdge(*rowView, Edge::Left);
            pinEdgeToSuperviewEdge(*rowView, Edge::Right);
            if (row == 0) {
                pinEdgeToSuperviewEdge(*rowView, Edge::Top);
            } else {
                pinEdge(*rowView, Edge::Top, Edge::Bottom, *rows_.back());
            }
            auto title = makeAutoLayoutView<Label>();
            rowView->addSubview(title);
            pinEdgeToSuperviewEdge(*title, Edge::Left, 8);
            pinEdgeToSuperviewEdge(*title, Edge::Top, 4);
            auto detail = makeAutoLayoutView<Label>();
            detail->setText("detail");
            rowView->addSubview(detail);
            pinEdge(*detail, Edge::Left, Edge::Right, *title, 8);
            alignAxis(*detail, Axis::FirstBaseline, *title);
            auto badge = makeAutoLayoutView<View>();
            rowView->addSubview(badge);
            // The constraint is kept so apply can change it later. apply writes the negated inset,
            // and because the constructor also calls apply, both trees end with the same constant.
            badgeInsets_.push_back(pinEdgeToSuperviewEdge(*badge, Edge::Right, state.badgeInset));
            alignAxis(*badge, Axis::Horizontal, *title);
            setDimensionsToSize(*badge, {30, 30});
            // The badge must sit at least 8 right of the detail. Since this is an inequality, the
            // detail's hugging decides whether the detail stretches into the gap.
            pinEdge(*badge, Edge::Left, Edge::Right, *detail, 8, LayoutRelation::GreaterOrEqual);
            auto note = makeAutoLayoutView<Label>();
            note->setNumberOfLines(0);
            note->setText("a note long enough to wrap onto a second line in a narrow row");
            rowView->addSubview(note);
            pinEdge(*note, Edge::Top, Edge::Bottom, *title, 4);
            // Insets {0, 8, 4, 8} give left 8, bottom 4 and right 8. The top is left to the
            // constraint to the title's bottom, so the note's wrapped height sets each row's
            // height.
            pinEdgesToSuperviewEdgesExcluding(*note, {0, 8, 4, 8}, Edge::Top);
            // Placed by frame with no constraints, so only apply's setFrame moves it.
            auto framed = std::make_shared<View>(Rect(state.framedLeft, 2, 10, 10));
            rowView->addSubview(framed);
            titles_.push_back(title);
            details_.push_back(detail);
            framed_.push_back(framed);
            rows_.push_back(rowView);
        }
        apply(state);
    }

    void apply(const RowsState& state) {
        // Only the width comes from state; the height stays at 600.
        root_->setFrame(Rect(0, 0, state.width, 600));
        for (auto& title : titles_) title->setText(state.title);
        for (auto& inset : badgeInsets_) inset->setConstant(-state.badgeInset);
        for (auto& detail : details_) detail->setContentHuggingPriority(state.detailHugging, LayoutAxis::Horizontal);
        for (auto& framed : framed_) framed->setFrame(Rect(state.framedLeft, 2, 10, 10));
        root_->layoutIfNeeded();
    }

    // Walks depth-first with a stack, taking later siblings before earlier ones. Trees built the
    // same way are walked in the same order, so the two vectors can be compared element by
    // element.
    std::vector<Rect> frames() const {
        std::vector<Rect> frames;
        std::vector<const View*> stack{root_.get()};
        while (!stack.empty()) {
            const View* view = stack.back();
            stack.pop_back();
            frames.push_back(view->frame());
            for (const auto& child : view->subviews()) stack.push_back(child.get());
        }
        return frames;
    }

private:
    std::shared_ptr<View> root_;
    std::vector<std::shared_ptr<View>> rows_;
    std::vector<std::shared_ptr<Label>> titles_;
    std::vector<std::shared_ptr<Label>> details_;
    std::vector<std::shared_ptr<View>> framed_;
    std::vector<ConstraintPointer> badgeInsets_;
};

// Each step changes state, applies it to the long-lived tree and compares every frame with a tree
// built fresh from the same state. Changes pile up, so the last step still carries framedLeft = 40
// from the step before it.
TEST(AutoLayoutTests, ChangesAfterTheFirstSolveLayOutAsAFreshTreeWould) {
    RowsState state;
    Rows changed(state);
    auto step = [&](const char* what, auto change) {
        change(state);
        changed.apply(state);
        EXPECT_EQ(changed.frames(), Rows(state).frames()) << what;
    };
    step("narrower root", [](RowsState& s) { s.width = 240; });
    step("wider root", [](RowsState& s) { s.width = 414; });
    step("longer title", [](RowsState& s) { s.title = "A much longer title"; });
    step("badge inset", [](RowsState& s) { s.badgeInset = 20; });
    step("detail hugging", [](RowsState& s) { s.detailHugging = 900; });
    step("framed view moved", [](RowsState& s) { s.framedLeft = 40; });
    step("everything at once", [](RowsState& s) {
        s.width = 300;
        s.title = "T";
        s.badgeInset = 2;
        s.detailHugging = 100;
    });
}

// Only the sum of the five widths is fixed horizontally, so the solver must pick one split. Three
// rebuilds must pick the same split as the first.
TEST(AutoLayoutTests, SolvingIsDeterministic) {
    auto build = [] {
        auto root = container(300, 300);
        std::vector<std::shared_ptr<View>> views;
        for (int index = 0; index < 5; ++index) {
            auto view = std::make_shared<View>();
            root->addSubview(view);
            pinEdgeToSuperviewEdge(*view, Edge::Top, 10.0 * index);
            setDimension(*view, Dimension::Height, 5);
            views.push_back(view);
        }
        // Under-determined horizontally: only the sum of the widths is fixed.
        pinEdgeToSuperviewEdge(*views[0], Edge::Left);
        for (int index = 1; index < 5; ++index) pinEdge(*views[index], Edge::Left, Edge::Right, *views[index - 1]);
        pinEdgeToSuperviewEdge(*views[4], Edge::Right);
        root->layoutIfNeeded();
        std::vector<Rect> frames;
        for (auto& view : views) frames.push_back(view->frame());
        return frames;
    };
    auto first = build();
    for (int run = 0; run < 3; ++run) EXPECT_EQ(build(), first);
}

// Priority 1000 maps to required, and priorities 1 apart keep their order. 750 maps to more than
// 999 times the strength of 250, and 999 stays below required.
TEST(AutoLayoutTests, EnginePriorityMappingKeepsOrder) {
    EXPECT_EQ(LayoutEngine::strengthForPriority(1000), strength::kRequired);
    EXPECT_LT(LayoutEngine::strengthForPriority(250), LayoutEngine::strengthForPriority(251));
    EXPECT_GT(LayoutEngine::strengthForPriority(750) / LayoutEngine::strengthForPriority(250), 999);
    EXPECT_LT(LayoutEngine::strengthForPriority(999), strength::kRequired);
}

}  // namespace
}  // namespace platform::ui
