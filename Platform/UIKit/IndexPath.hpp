#pragma once
// The position of a row or item in a sectioned list: section, then row (tables) or item
// (collections), which are the same number. Ordered by section, then row. Plain value; any thread.

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace platform::ui {

struct IndexPath {
    long section = 0;
    long item = 0;

    static IndexPath forRow(long row, long section) { return {section, row}; }
    static IndexPath forItem(long item, long section) { return {section, item}; }

    long row() const { return item; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;
};

// "[section, row]".
std::string describe(const IndexPath& indexPath);

}  // namespace platform::ui

template <>
struct std::hash<platform::ui::IndexPath> {
    std::size_t operator()(const platform::ui::IndexPath& path) const noexcept {
        return std::hash<long>()(path.section) * 1000003u ^ std::hash<long>()(path.item);
    }
};
