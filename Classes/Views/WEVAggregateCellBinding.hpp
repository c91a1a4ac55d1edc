#pragma once
// What the table row and the grid tile do alike when bound: fill from the view model once its load
// completes (held weakly, withdrawn by the cell's loads), and show a model already at hand. Each
// cell keeps its own subviews and layout; `Cell` has `viewModel()` and `populateFromModel`.
// Main thread only.

#include <memory>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Classes/Views/WEVItemCellLoads.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"

namespace nqv::aggregate_cell {

template <typename Cell>
void fillWhenLoaded(Cell& cell, WEVItemCellLoads& loads, const std::shared_ptr<ApplicationContext>& context) {
    const auto& model = cell.viewModel();
    if (!model || !model->promise()) return;
    std::weak_ptr<platform::ui::View> weakCell = cell.weak_from_this();
    loads.setFill(model->promise()->done(
        [weakCell, context](const None&) {
            if (auto self = std::static_pointer_cast<Cell>(weakCell.lock())) self->populateFromModel(self->viewModel(), context);
        },
        platform::DispatchQueue::main()));
}

// Binds to the model's item as a template (no loads), hands the view model the model, fills at once.
template <typename Cell>
void showDataModel(Cell& cell, const std::shared_ptr<const ItemDataModel>& model,
                   const std::shared_ptr<ApplicationContext>& context, const std::shared_ptr<const ItemIdentifier>& parent) {
    cell.setItem(model ? model->item() : nullptr, nullptr, nullptr);
    if (!cell.viewModel()) return;
    cell.viewModel()->setDataModel(model, parent);
    cell.populateFromModel(cell.viewModel(), context);
}

template <typename Cell>
void showExtraDataModel(Cell& cell, const std::shared_ptr<const ExtraDataModel>& model,
                        const std::shared_ptr<ApplicationContext>& context) {
    cell.setItem(model ? model->item() : nullptr, nullptr, nullptr);
    if (!cell.viewModel() || !model) return;
    cell.viewModel()->setExtraDataModel(model);
    cell.populateFromModel(cell.viewModel(), context);
}

}  // namespace nqv::aggregate_cell
