// The tablet home's two strips, scrolled one display frame per iteration: the paging carousel and
// the featured slider (whose layout recomputes every cell's opacity on each move) with their
// cells filled from template entries (nothing is requested), beside bare collection views of the
// same cell sizes with plain cells. The time per iteration is the time per frame; a frame should
// stay well under 16 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Classes/ViewControllers/TabletWelcomeCarouselViewController.hpp"
#include "Classes/ViewControllers/TabletWelcomeFeaturedSliderViewController.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace {

using namespace platform::ui;

// Each strip is given this many entries, and the data sources report the same count.
constexpr long kEntries = 40;
// Points moved per frame. The shared offset goes back to 0 once it passes either strip's end.
constexpr double kStepPerFrame = 24;
constexpr Size kTabletScreen{1024, 768};

// Template models with identifiers "M0" to "M39", each with a title and a rating. An identifier
// for which initWithItemIdentifier returns nothing is skipped, so the list can hold fewer than
// kEntries models.
nqv::AggregateViewModels homeEntries() {
    nqv::AggregateViewModels models;
    for (long index = 0; index < kEntries; ++index) {
        auto item = nqv::ItemIdentifier::itemIdentifierWithDataType("movie", "M" + std::to_string(index));
        if (auto model = nqv::AggregateViewModel::initWithItemIdentifier(item, nullptr, nullptr, true)) {
            model->setTitle("Programme " + std::to_string(index));
            model->setRating(std::string("TV-14"));
            models.push_back(std::move(model));
        }
    }
    return models;
}

// Acts as both data source and flow-layout delegate. Every item has the same size, and the plain
// cells are dequeued under "Cell", which must be registered on the view before the first layout.
class BareStrip : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    explicit BareStrip(Size size) : size_(size) {}
    long numberOfItemsInSection(CollectionView&, long) override { return kEntries; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) override {
        return view.dequeueReusableCell("Cell", indexPath);
    }
    std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&, const IndexPath&) override { return size_; }

private:
    Size size_;
};

// Lays the tree out once before reading the content sizes, because they depend on layout. Each end
// is the largest offset that keeps the strip's content on screen.
void scrollFrames(benchmark::State& state, CollectionView& top, CollectionView& bottom, View& root) {
    root.layoutIfNeeded();
    const double topEnd = top.contentSize().width - top.bounds().width();
    const double bottomEnd = bottom.contentSize().width - bottom.bounds().width();
    double offset = 0;
    for (auto _ : state) {
        offset += kStepPerFrame;
        // The strips share one offset, so the shorter strip's end decides when both wrap and
        // neither is scrolled past its content.
        if (offset > topEnd || offset > bottomEnd) offset = 0;
        top.setContentOffset({offset, 0});
        bottom.setContentOffset({offset, 0});
        root.layoutIfNeeded();
    }
    // The counters hold the cells visible after the last frame, not an average over the run.
    state.counters["topCells"] = static_cast<double>(top.visibleCells().size());
    state.counters["bottomCells"] = static_cast<double>(bottom.visibleCells().size());
}

// Stacks the carousel above the slider with constraints. The autoresizing masks are turned off so
// they do not add constraints that fight the pins. The carousel is pinned top, left and right; the
// slider hangs from its bottom and fills the rest.
void BM_TabletHomeScroll(benchmark::State& state) {
    auto root = std::make_shared<View>(Rect({0, 0}, kTabletScreen));
    auto carousel = std::make_shared<nqv::TabletWelcomeCarouselViewController>();
    auto slider = std::make_shared<nqv::TabletWelcomeFeaturedSliderViewController>();
    root->addSubview(carousel->view());
    root->addSubview(slider->view());
    carousel->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    slider->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    pinEdgeToSuperviewEdge(*carousel->view(), Edge::Top);
    pinEdgeToSuperviewEdge(*carousel->view(), Edge::Left);
    pinEdgeToSuperviewEdge(*carousel->view(), Edge::Right);
    pinEdge(*slider->view(), Edge::Top, Edge::Bottom, *carousel->view());
    pinEdgeToSuperviewEdge(*slider->view(), Edge::Left);
    pinEdgeToSuperviewEdge(*slider->view(), Edge::Right);
    pinEdgeToSuperviewEdge(*slider->view(), Edge::Bottom);
    auto entries = homeEntries();
    carousel->setViewModels(entries);
    nqv::FeaturedSliderEntries sliderEntries;
    // Both strips show the same models. Each slider entry pairs a model with a null second member.
    for (const auto& model : entries) sliderEntries.push_back(nqv::FeaturedSliderEntry{model, nullptr});
    slider->setViewModels(sliderEntries);
    scrollFrames(state, *carousel->collectionView(), *slider->collectionView(), *root);
}

void BM_BareCollectionsScroll(benchmark::State& state) {
    auto root = std::make_shared<View>(Rect({0, 0}, kTabletScreen));
    // 1024 × 9 / 16 = 576 points for the top strip, which leaves 768 − 576 = 192 for the bottom.
    // The bottom cells are then 192 × 16 / 9 ≈ 341.3 points wide.
    const double carouselHeight = kTabletScreen.width * 9 / 16;
    const double sliderHeight = kTabletScreen.height - carouselHeight;
    auto topCells = std::make_shared<BareStrip>(Size{kTabletScreen.width, carouselHeight});
    auto bottomCells = std::make_shared<BareStrip>(Size{sliderHeight * 16 / 9, sliderHeight});
    // A horizontal flow layout with zero line spacing, so cells sit edge to edge like the real
    // strips. The cell class is registered before the first layout dequeues cells.
    auto makeStrip = [&](const std::shared_ptr<BareStrip>& cells, Rect frame) {
        auto layout = std::make_shared<CollectionViewFlowLayout>();
        layout->setScrollDirection(ScrollDirection::Horizontal);
        layout->setMinimumLineSpacing(0);
        auto view = std::make_shared<CollectionView>(frame, layout);
        view->registerClass(ViewClass::of<CollectionViewCell>(), "Cell");
        view->setDataSource(cells);
        view->setDelegate(cells);
        root->addSubview(view);
        return view;
    };
    auto top = makeStrip(topCells, Rect(0, 0, kTabletScreen.width, carouselHeight));
    auto bottom = makeStrip(bottomCells, Rect(0, carouselHeight, kTabletScreen.width, sliderHeight));
    scrollFrames(state, *top, *bottom, *root);
}

// 400 frames at 24 points move each strip 9,600 points in all.
BENCHMARK(BM_TabletHomeScroll)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCollectionsScroll)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
