/*
 * Lays titles out as equal rows centred vertically in the strip and maps touch points back to
 * them. report calls the callback only when the finger reaches a title other than the last one
 * reported, and touchesBegan clears that memory so each new touch reports at once.
 */
#include "Platform/UIKit/TableSectionIndexView.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform::ui {

TableSectionIndexView::TableSectionIndexView(std::function<void(const std::string&, long)> onTitle)
    : onTitle_(std::move(onTitle)) {
    // The strip is transparent, so rows show through behind the titles.
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void TableSectionIndexView::setTitles(std::vector<std::string> titles) { titles_ = std::move(titles); }

Rect TableSectionIndexView::rectForTitleAtIndex(long index) const {
    if (index < 0 || index >= static_cast<long>(titles_.size())) return Rect::null();
    Rect area = bounds();
    // Row height is capped at kTitleHeight. Ten titles in 100 points get 10 each; in 400 points
    // they get 16 each, a 160-point block whose top is at 120.
    double height = std::min(kTitleHeight, area.height() / static_cast<double>(titles_.size()));
    double top = area.minY() + (area.height() - height * static_cast<double>(titles_.size())) / 2;
    return Rect(area.minX(), top + height * static_cast<double>(index), area.width(), height);
}

std::optional<long> TableSectionIndexView::titleIndexAtPoint(Point point) const {
    if (titles_.empty()) return std::nullopt;
    Rect first = rectForTitleAtIndex(0);
    // A strip of zero height has no titles under any point.
    if (first.height() <= 0) return std::nullopt;
    long index = static_cast<long>(std::floor((point.y - first.minY()) / first.height()));
    // Points above or below the block clamp to the first or last title, so sliding past the ends
    // keeps reporting them.
    return std::clamp(index, 0L, static_cast<long>(titles_.size()) - 1);
}

void TableSectionIndexView::report(const Touch& touch) {
    auto index = titleIndexAtPoint(touch.locationInView(this));
    if (!index || index == lastReported_) return;
    lastReported_ = index;
    // An empty callback is skipped, but the title is still recorded as reported.
    if (onTitle_) onTitle_(titles_[static_cast<std::size_t>(*index)], *index);
}

void TableSectionIndexView::touchesBegan(const Touch& touch) {
    lastReported_.reset();
    report(touch);
}

void TableSectionIndexView::touchesMoved(const Touch& touch) { report(touch); }

void TableSectionIndexView::describeFields(std::vector<std::string>& fields) const {
    View::describeFields(fields);
    fields.push_back(fmt::format("titles={}", titles_.size()));
}

}  // namespace platform::ui
