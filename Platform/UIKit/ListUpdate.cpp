/*
 * Keeps a batch of list changes as six sets, with deletions and reloads in the old numbering and
 * insertions in the new one. mapSection shifts a section down past the deleted sections below it,
 * then up past the inserted ones at or before it. mapIndexPath uses that for the section and
 * shifts the item the same way within it. addsUp rebuilds each new section's expected count from
 * the old counts and compares it with what the data source reports.
 */
#include "Platform/UIKit/ListUpdate.hpp"

#include <iterator>
#include <optional>

namespace platform::ui {

bool ListUpdate::isEmpty() const {
    return insertedItems.empty() && deletedItems.empty() && reloadedItems.empty() && insertedSections.empty() &&
           deletedSections.empty() && reloadedSections.empty();
}

// A plain set union with no renumbering: the other batch's indexes are read in this batch's
// numbering, and an index present in both is kept once.
void ListUpdate::merge(const ListUpdate& other) {
    insertedItems.insert(other.insertedItems.begin(), other.insertedItems.end());
    deletedItems.insert(other.deletedItems.begin(), other.deletedItems.end());
    reloadedItems.insert(other.reloadedItems.begin(), other.reloadedItems.end());
    insertedSections.insert(other.insertedSections.begin(), other.insertedSections.end());
    deletedSections.insert(other.deletedSections.begin(), other.deletedSections.end());
    reloadedSections.insert(other.reloadedSections.begin(), other.reloadedSections.end());
}

std::optional<long> ListUpdate::mapSection(long oldSection) const {
    if (deletedSections.count(oldSection)) return std::nullopt;
    // Example: old section 3, with section 1 deleted and sections 0 and 5 inserted, gives 3 - 1 =
    // 2; inserted 0 <= 2 makes it 3, and inserted 5 > 3 leaves it at 3.
    long moved = oldSection - static_cast<long>(std::distance(deletedSections.begin(), deletedSections.lower_bound(oldSection)));
    for (long inserted : insertedSections) {
        if (inserted <= moved) ++moved;
    }
    return moved;
}

std::optional<IndexPath> ListUpdate::mapIndexPath(const IndexPath& oldPath) const {
    // A reloaded section or item has no position to carry over, just like a deleted item. Items of
    // a deleted section drop out through mapSection.
    if (reloadedSections.count(oldPath.section) || reloadedItems.count(oldPath) || deletedItems.count(oldPath)) {
        return std::nullopt;
    }
    auto section = mapSection(oldPath.section);
    if (!section) return std::nullopt;
    long item = oldPath.item;
    // Deletions compare against the old section and item, because they are numbered before the
    // batch.
    for (const auto& deleted : deletedItems) {
        if (deleted.section == oldPath.section && deleted.item < oldPath.item) --item;
    }
    // Insertions compare against the mapped section and the item as shifted so far. Example: (0,4)
    // with (0,1) and (0,2) deleted and (0,0) inserted goes 4 -> 2 -> 3.
    for (const auto& inserted : insertedItems) {
        if (inserted.section == *section && inserted.item <= item) ++item;
    }
    return IndexPath{*section, item};
}

bool ListUpdate::addsUp(const std::vector<long>& oldCounts, long newSectionCount,
                        const std::function<long(long)>& newCount) const {
    // A reloaded section may come back with any count.
    std::vector<std::optional<long>> surviving;
    for (std::size_t section = 0; section < oldCounts.size(); ++section) {
        // Deleted sections leave no slot. Deleted items inside a deleted or reloaded section are
        // never subtracted.
        if (deletedSections.count(static_cast<long>(section))) continue;
        if (reloadedSections.count(static_cast<long>(section))) {
            surviving.push_back(std::nullopt);
            continue;
        }
        long count = oldCounts[section];
        for (const auto& deleted : deletedItems) {
            if (deleted.section == static_cast<long>(section)) --count;
        }
        surviving.push_back(count);
    }
    // Example: old counts {3,5}, item (1,0) deleted and section 0 inserted give surviving {3,4},
    // so there must be exactly 3 new sections.
    if (newSectionCount != static_cast<long>(surviving.size() + insertedSections.size())) return false;
    std::vector<std::optional<long>> expected(static_cast<std::size_t>(newSectionCount));
    std::size_t next = 0;
    // Surviving counts fill the non-inserted slots in order. Inserted sections stay unset, so like
    // reloaded ones they accept any count.
    for (long section = 0; section < newSectionCount; ++section) {
        if (insertedSections.count(section)) continue;
        // Reached when an inserted section lies at or beyond newSectionCount, which leaves more
        // plain slots than surviving sections.
        if (next >= surviving.size()) return false;
        expected[static_cast<std::size_t>(section)] = surviving[next++];
    }
    // Continuing the example: expected becomes {unset,3,4}, and inserted item (2,1) raises section
    // 2 to 5, so newCount(1) must be 3 and newCount(2) must be 5.
    for (const auto& inserted : insertedItems) {
        if (inserted.section < 0 || inserted.section >= newSectionCount) return false;
        if (auto& count = expected[static_cast<std::size_t>(inserted.section)]) ++*count;
    }
    for (long section = 0; section < newSectionCount; ++section) {
        const auto& count = expected[static_cast<std::size_t>(section)];
        if (count && *count != newCount(section)) return false;
    }
    return true;
}

}  // namespace platform::ui
