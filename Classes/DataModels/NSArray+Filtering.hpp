#pragma once
// Filters a list of items by the "playable" view-type parameter. Stateless.

#include <concepts>
#include <memory>
#include <vector>

#include "Categories/NSArray+Map.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"

namespace nqv {

// Anything that answers `isPlayable` (every item identifier does).
template <typename T>
concept AnswersIsPlayable = requires(const T& item) {
    { item.isPlayable() } -> std::convertible_to<bool>;
};

// With the parameters' `playable` true: the items whose `isPlayable` is true; false: those whose
// `isPlayable` is false; absent (or no parameters): the list unchanged. Order is kept. Null
// entries answer nothing and are left out of a filtered list.
template <AnswersIsPlayable T>
std::vector<std::shared_ptr<T>> itemsMatchingPlayableSettingInParameters(
    const std::vector<std::shared_ptr<T>>& items, const std::shared_ptr<const ViewTypeParameters>& parameters) {
    if (!parameters || !parameters->playable()) return items;
    bool wanted = *parameters->playable();
    return filter(items, [wanted](const std::shared_ptr<T>& item) { return item && item->isPlayable() == wanted; });
}

}  // namespace nqv
