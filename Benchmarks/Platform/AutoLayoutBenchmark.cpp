// Laying out a tree of 1,000 views: solved by constraints (from scratch, and again after the
// root's width changes) beside the same tree placed by frames in layoutSubviews, the floor. Each
// constraint benchmark times the frame-only layout of the same step in the same run and reports
// "frame_ms" and "ratio" (constraint time over frame time).

#include <benchmark/benchmark.h>

#include <chrono>

#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Label.hpp"

namespace {

using namespace platform::ui;

// Builds two trees of the same kRows rows and times their layout: one tree is placed by
// constraints set with the AutoLayout helpers, the other by FrameRoot and FrameRow working out
// frames in layoutSubviews. The first-solve benchmark builds both trees fresh in each iteration.
// The width-change benchmarks build them once and call resize, which flips the root's width on
// every call. Each timed span covers only layoutIfNeeded; reportAgainstFloor turns the summed
// totals into the frame_ms and ratio counters.
constexpr int kRows = 200;  // 200 rows of 5 views each: 1,000 views under the root

std::shared_ptr<View> buildConstrainedTree() {
    // The root is kRows × 44 = 8,800 points tall, exactly the height of the stacked 44-point rows.
    auto root = std::make_shared<View>(Rect(0, 0, 375, kRows * 44));
    View* previous = nullptr;
    for (int row = 0; row < kRows; ++row) {
        auto rowView = std::make_shared<View>();
        root->addSubview(rowView);
        pinEdgeToSuperviewEdge(*rowView, Edge::Left);
        pinEdgeToSuperviewEdge(*rowView, Edge::Right);
        // Only the first row is pinned to the superview's top; each later row hangs from the
        // bottom of the row before it, so the solver must work down the whole chain.
        if (previous) {
            pinEdge(*rowView, Edge::Top, Edge::Bottom, *previous);
        } else {
            pinEdgeToSuperviewEdge(*rowView, Edge::Top);
        }
        setDimension(*rowView, Dimension::Height, 44);

        auto title = makeAutoLayoutView<Label>();
        title->setText("Row " + std::to_string(row));
        rowView->addSubview(title);
        pinEdgeToSuperviewEdge(*title, Edge::Left, 8);
        alignAxisToSuperviewAxis(*title, Axis::Horizontal);

        auto detail = makeAutoLayoutView<Label>();
        detail->setText("detail");
        rowView->addSubview(detail);
        pinEdge(*detail, Edge::Left, Edge::Right, *title, 8);
        // The detail label shares the title's first baseline instead of being centred itself, so
        // its vertical place depends on the title's.
        alignAxis(*detail, Axis::FirstBaseline, *title);

        auto badge = std::make_shared<View>();
        rowView->addSubview(badge);
        pinEdgeToSuperviewEdge(*badge, Edge::Right, 8);
        alignAxisToSuperviewAxis(*badge, Axis::Horizontal);
        setDimensionsToSize(*badge, {30, 30});
        // GreaterOrEqual lets the gap between detail and badge grow with the row's width, so it
        // never conflicts with the badge's pin to the right edge.
        pinEdge(*badge, Edge::Left, Edge::Right, *detail, 8, LayoutRelation::GreaterOrEqual);

        auto line = std::make_shared<View>();
        rowView->addSubview(line);
        // Pinned on every edge but the top, and with a height of 0.5 below, the line lies along
        // the row's bottom edge.
        pinEdgesToSuperviewEdgesExcluding(*line, {}, Edge::Top);
        setDimension(*line, Dimension::Height, 0.5);
        previous = rowView.get();
    }
    return root;
}

// The same rows placed by hand.
class FrameRow : public View {
public:
    FrameRow() {
        title_ = std::make_shared<Label>();
        detail_ = std::make_shared<Label>();
        badge_ = std::make_shared<View>();
        line_ = std::make_shared<View>();
        // Each shared pointer is cast to View so the initializer list holds one element type.
        for (auto view : {std::static_pointer_cast<View>(title_), std::static_pointer_cast<View>(detail_), badge_, line_}) {
            addSubview(view);
        }
        detail_->setText("detail");
    }
    void setTitle(const std::string& text) { title_->setText(text); }
    void layoutSubviews() override {
        View::layoutSubviews();
        Size size = bounds().size;
        Size titleSize = title_->intrinsicContentSize();
        Size detailSize = detail_->intrinsicContentSize();
        // Centres the title vertically: in a 44-point row, a 20-point-tall title gets y = (44 −
        // 20) / 2 = 12.
        title_->setFrame(Rect(8, (size.height - titleSize.height) / 2, titleSize.width, titleSize.height));
        detail_->setFrame(Rect(title_->frame().maxX() + 8, title_->frame().minY(), detailSize.width, detailSize.height));
        // Mirrors the badge's constraints, 8 points in from the right: at width 375, x = 375 − 38
        // = 337.
        badge_->setFrame(Rect(size.width - 38, (size.height - 30) / 2, 30, 30));
        line_->setFrame(Rect(0, size.height - 0.5, size.width, 0.5));
    }

private:
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> detail_;
    std::shared_ptr<View> badge_;
    std::shared_ptr<View> line_;
};

class FrameRoot : public View {
public:
    using View::View;
    void layoutSubviews() override {
        View::layoutSubviews();
        // Rows are stacked by hand at y = 0, 44, 88, and so on, matching the constrained chain.
        double y = 0;
        for (const auto& row : subviews()) {
            row->setFrame(Rect(0, y, bounds().size.width, 44));
            y += 44;
        }
    }
};

std::shared_ptr<View> buildFrameTree() {
    auto root = std::make_shared<FrameRoot>(Rect(0, 0, 375, kRows * 44));
    for (int row = 0; row < kRows; ++row) {
        auto rowView = std::make_shared<FrameRow>();
        rowView->setTitle("Row " + std::to_string(row));
        root->addSubview(rowView);
    }
    return root;
}

void resize(View& root, int iteration) {
    // Odd iterations give width 414 and even ones 375, so each call changes the width and forces a
    // new layout. Counting starts at 1, so the first call already moves away from the built width
    // of 375.
    root.setFrame(Rect(0, 0, iteration % 2 ? 414 : 375, kRows * 44));
    root.layoutIfNeeded();
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void reportAgainstFloor(benchmark::State& state, double floorSeconds, double solverSeconds) {
    double iterations = static_cast<double>(state.iterations());
    // frame_ms is the mean per iteration; ratio divides the two totals, which equals the ratio of
    // their means.
    state.counters["frame_ms"] = floorSeconds / iterations * 1e3;
    state.counters["ratio"] = solverSeconds / floorSeconds;
}

void BM_AutoLayout_FirstSolve(benchmark::State& state) {
    double floorSeconds = 0;
    double solverSeconds = 0;
    for (auto _ : state) {
        // The trees are built outside both timed spans, so only layout is measured.
        auto frames = buildFrameTree();
        auto root = buildConstrainedTree();
        auto start = Clock::now();
        frames->layoutIfNeeded();
        floorSeconds += secondsSince(start);
        start = Clock::now();
        root->layoutIfNeeded();
        double seconds = secondsSince(start);
        solverSeconds += seconds;
        // Only the constraint solve is passed as manual time, so the reported time is the
        // solver's; the frame time appears only in the counters.
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(root->subviews().back()->frame());
    }
    reportAgainstFloor(state, floorSeconds, solverSeconds);
}
BENCHMARK(BM_AutoLayout_FirstSolve)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_AutoLayout_ResolveAfterWidthChange(benchmark::State& state) {
    // Both trees are laid out once before the loop, so each iteration times only the re-solve
    // after the width change.
    auto frames = buildFrameTree();
    frames->layoutIfNeeded();
    auto root = buildConstrainedTree();
    root->layoutIfNeeded();
    double floorSeconds = 0;
    double solverSeconds = 0;
    int iteration = 0;
    for (auto _ : state) {
        ++iteration;
        auto start = Clock::now();
        resize(*frames, iteration);
        floorSeconds += secondsSince(start);
        start = Clock::now();
        resize(*root, iteration);
        double seconds = secondsSince(start);
        solverSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    reportAgainstFloor(state, floorSeconds, solverSeconds);
}
BENCHMARK(BM_AutoLayout_ResolveAfterWidthChange)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FrameLayout_AfterWidthChange(benchmark::State& state) {
    auto root = buildFrameTree();
    root->layoutIfNeeded();
    int iteration = 0;
    // Without UseManualTime, the library itself times each resize, and no ratio is reported.
    for (auto _ : state) resize(*root, ++iteration);
}
BENCHMARK(BM_FrameLayout_AfterWidthChange)->Unit(benchmark::kMillisecond);

}  // namespace
