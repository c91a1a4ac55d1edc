// Scrolling a 10,000-row table through its whole height, one display frame per benchmark
// iteration: moving the offset, placing the rows that come into view and laying the tree out.
// With reuse the rows that leave give their cells to the rows that come in; without reuse every
// row that comes in gets a new cell. Both run in the same process; the time per iteration is the
// time per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/UIKit/TableView.hpp"

namespace {

using namespace platform::ui;

constexpr long kRows = 10000;
constexpr double kRowHeight = 44;
constexpr double kStepPerFrame = 14;  // about 840 points a second at 60 frames a second
constexpr Size kScreen{375, 667};

class Rows : public TableViewDataSource {
public:
    explicit Rows(bool reuse) : reuse_(reuse) {}
    long numberOfRowsInSection(TableView&, long) override { return kRows; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        // Without reuse the cell has no reuse identifier, so the table drops it when it leaves.
        auto cell = reuse_ ? table.dequeueReusableCell("Row", indexPath)
                           : std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle);
        cell->textLabel()->setText("Row " + std::to_string(indexPath.item));
        cell->detailTextLabel()->setText("Section " + std::to_string(indexPath.section));
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }

private:
    bool reuse_;
};

class SubtitleCell : public TableViewCell {
public:
    SubtitleCell() : TableViewCell(TableViewCellStyle::Subtitle) {}
};

void scrollThroughTable(benchmark::State& state, bool reuse) {
    auto root = std::make_shared<View>(Rect({0, 0}, kScreen));
    auto table = std::make_shared<TableView>(Rect({0, 0}, kScreen), TableViewStyle::Plain);
    table->setRowHeight(kRowHeight);
    table->registerClass(ViewClass::of<SubtitleCell>(), "Row");
    auto rows = std::make_shared<Rows>(reuse);
    table->setDataSource(rows);
    root->addSubview(table);
    table->reloadData();
    root->layoutIfNeeded();

    double maximum = table->maximumContentOffset().y;
    double offset = 0;
    long frames = 0;
    for (auto _ : state) {
        offset += kStepPerFrame;
        if (offset > maximum) offset = 0;
        table->setContentOffset({0, offset});
        root->layoutIfNeeded();
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["visibleRows"] = static_cast<double>(table->indexPathsForVisibleRows().size());
    state.counters["pooledCells"] = static_cast<double>(table->reusableCellCount());
}

// Enough frames to cross the whole table once.
const auto kFramesThroughTable = static_cast<benchmark::IterationCount>((kRows * kRowHeight - kScreen.height) / kStepPerFrame);

void BM_TableScrollWithReuse(benchmark::State& state) { scrollThroughTable(state, true); }
void BM_TableScrollWithoutReuse(benchmark::State& state) { scrollThroughTable(state, false); }

BENCHMARK(BM_TableScrollWithReuse)->Iterations(kFramesThroughTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableScrollWithoutReuse)->Iterations(kFramesThroughTable)->Unit(benchmark::kMicrosecond);

}  // namespace
