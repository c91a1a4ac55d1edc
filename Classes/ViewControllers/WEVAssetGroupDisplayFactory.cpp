/*
 * Picks which presenter screen shows an item's asset list, based on the scroll direction and index
 * flag in its view-type parameters.
 */
#include "Classes/ViewControllers/WEVAssetGroupDisplayFactory.hpp"

#include "Classes/ViewControllers/WEVAssetCollectionViewDelegate.hpp"
#include "Classes/ViewControllers/WEVAssetTableViewDelegate.hpp"
#include "Classes/ViewControllers/WEVAssetTableViewWithIndexDelegate.hpp"

namespace nqv {

namespace {

constexpr std::int64_t kScrollDirectionVertical = 0;

}  // namespace

std::shared_ptr<WEVViewController> WEVAssetGroupDisplayFactory::displayDelegateFor(
    const std::shared_ptr<const ViewTypeParameters>& parameters) {
    // Example: a direction of 1 gives the collection row, while a direction of 0 or absent
    // parameters gives a table.
    const bool vertical = !parameters || parameters->scrollDirection() == kScrollDirectionVertical;
    if (!vertical) return std::make_shared<WEVAssetCollectionViewDelegate>();
    // The index is consulted only for vertical lists.
    if (parameters && parameters->showIndex()) return std::make_shared<WEVAssetTableViewWithIndexDelegate>();
    return std::make_shared<WEVAssetTableViewDelegate>();
}

}  // namespace nqv
