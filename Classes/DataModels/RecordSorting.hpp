#pragma once
// Ordering of reply records by a number they carry (episode or season numbers), for the season
// and series models. Records without the number keep their reply order after all numbered ones;
// records with equal numbers keep their reply order. Stateless; any thread.

#include <algorithm>
#include <optional>
#include <vector>

#include "Classes/QXResponses/Number.hpp"

namespace nqv {

// `records` in ascending order of `numberOf(record)` (a std::optional<Number>).
template <typename Record, typename NumberOf>
std::vector<Record> sortedByNumber(std::vector<Record> records, NumberOf numberOf) {
    std::stable_sort(records.begin(), records.end(), [&](const Record& left, const Record& right) {
        std::optional<Number> leftNumber = numberOf(left);
        std::optional<Number> rightNumber = numberOf(right);
        if (!rightNumber) return leftNumber.has_value();
        if (!leftNumber) return false;
        return leftNumber->doubleValue() < rightNumber->doubleValue();
    });
    return records;
}

}  // namespace nqv
