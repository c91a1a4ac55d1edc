// An A to Z table of 10,000 catalogue entries: the grouping of the entries into the collation's
// sections, then one display frame per iteration of scrolling the grouped table with its index
// strip and aggregate rows (bound without a context, so nothing is requested), beside the bare
// table of the same sections and rows with plain cells. The time per iteration is the time per
// frame; a frame should stay well under 16 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Platform/UIKit/IndexedCollation.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace {

using namespace platform::ui;
using nqv::AssetCollectionViewModel;

constexpr long kEntries = 10000;
constexpr double kStepPerFrame = 14;  // about 840 points a second at 60 frames a second
constexpr Size kScreen{375, 667};

// Titles spread over the alphabet, with articles, digits and signs among them.
std::shared_ptr<AssetCollectionViewModel> catalogue() {
    static const char* kWords[] = {"Harbour", "the Open Sea", "Émile", "9 Lives", "(Untitled)", "Zephyr", "Quay", "Moon"};
    auto model = std::make_shared<AssetCollectionViewModel>(*nqv::ItemIdentifier::itemIdentifierWithDataType("productBrowseResponse", "AZ"));
    AssetCollectionViewModel::Section entries;
    for (long index = 0; index < kEntries; ++index) {
        auto item = nqv::ItemIdentifier::itemIdentifierWithDataType("movie", "M" + std::to_string(index));
        auto entry = std::make_shared<nqv::AssetCollectionItemViewModel>(*item);
        const std::string word = kWords[index % 8];
        const bool special = index % 8 >= 1 && index % 8 <= 4;
        const std::string letter(1, static_cast<char>('A' + (index * 7) % 26));
        entry->setTitle((special ? word : letter + word) + " " + std::to_string(index));
        entries.push_back(std::move(entry));
    }
    model->setSections({std::move(entries)});
    return model;
}

class Rows : public TableViewDataSource {
public:
    Rows(std::shared_ptr<AssetCollectionViewModel> model, bool aggregate) : model_(std::move(model)), aggregate_(aggregate) {}
    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(model_->sections().size()); }
    long numberOfRowsInSection(TableView&, long section) override {
        return static_cast<long>(model_->sections()[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        const auto& entry = model_->sections()[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row())];
        if (aggregate_) {
            auto cell = table.dequeueReusableCellAs<nqv::WEVAggregateCell>(nqv::WEVAggregateCell::reuseIdentifier(), indexPath);
            cell->setItem(entry, nullptr, nullptr);
            return cell;
        }
        auto cell = table.dequeueReusableCell("Row", indexPath);
        cell->textLabel()->setText(entry->title().value_or(""));
        return cell;
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override {
        return aggregate_ ? IndexedCollation::current().sectionIndexTitles() : std::vector<std::string>{};
    }
    long sectionForSectionIndexTitle(TableView&, const std::string&, long index) override {
        return IndexedCollation::current().sectionForSectionIndexTitleAtIndex(index);
    }

private:
    std::shared_ptr<AssetCollectionViewModel> model_;
    bool aggregate_;
};

class PlainRow : public TableViewCell {};

void BM_AlphabeticalGroupingOf10000Entries(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = catalogue();
        state.ResumeTiming();
        model->groupAlphabetically();
        benchmark::DoNotOptimize(model->sections().size());
    }
}

void scrollThroughTable(benchmark::State& state, bool aggregate) {
    auto model = catalogue();
    model->groupAlphabetically();
    auto root = std::make_shared<View>(Rect({0, 0}, kScreen));
    auto table = std::make_shared<TableView>(Rect({0, 0}, kScreen), TableViewStyle::Plain);
    // The aggregate row's height for a movie at this width, as the size manager measures it once.
    table->setRowHeight(aggregate ? 290 : 44);
    table->registerClass(ViewClass::of<nqv::WEVAggregateCell>(), nqv::WEVAggregateCell::reuseIdentifier());
    table->registerClass(ViewClass::of<PlainRow>(), "Row");
    auto rows = std::make_shared<Rows>(model, aggregate);
    table->setDataSource(rows);
    root->addSubview(table);
    table->reloadData();
    root->layoutIfNeeded();

    const double maximum = table->maximumContentOffset().y;
    double offset = 0;
    for (auto _ : state) {
        offset += kStepPerFrame;
        if (offset > maximum) offset = 0;
        table->setContentOffset({0, offset});
        root->layoutIfNeeded();
    }
    state.counters["sections"] = static_cast<double>(model->sections().size());
    state.counters["visibleRows"] = static_cast<double>(table->indexPathsForVisibleRows().size());
    state.counters["pooledCells"] = static_cast<double>(table->reusableCellCount());
}

void BM_AlphabeticalAggregateTableScroll(benchmark::State& state) { scrollThroughTable(state, true); }
void BM_AlphabeticalBareTableScroll(benchmark::State& state) { scrollThroughTable(state, false); }

BENCHMARK(BM_AlphabeticalGroupingOf10000Entries)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphabeticalAggregateTableScroll)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphabeticalBareTableScroll)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
