#pragma once
// A batch of changes to a sectioned list (tables and collections): rows or items inserted, deleted
// or reloaded, sections inserted, deleted or reloaded. Deletions and reloads count in the old
// numbering, insertions in the new one, as on the platform. It maps a position before the batch to
// the position after it (none when the row went away or is reloaded) and checks that the counts a
// data source gives after the batch add up. Plain value; main thread only like its users.

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "Platform/UIKit/IndexPath.hpp"

namespace platform::ui {

struct ListUpdate {
    std::set<IndexPath> insertedItems;
    std::set<IndexPath> deletedItems;
    std::set<IndexPath> reloadedItems;
    std::set<long> insertedSections;
    std::set<long> deletedSections;
    std::set<long> reloadedSections;

    bool isEmpty() const;
    void merge(const ListUpdate& other);

    std::optional<long> mapSection(long oldSection) const;
    std::optional<IndexPath> mapIndexPath(const IndexPath& oldPath) const;

    // Whether `newCount(section)` for `newSectionCount` sections matches the old counts with the
    // changes applied (a reloaded section may have any count).
    bool addsUp(const std::vector<long>& oldCounts, long newSectionCount, const std::function<long(long)>& newCount) const;
};

}  // namespace platform::ui
