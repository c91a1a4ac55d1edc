/*
 * A one-column picker. setTitles rebuilds one label per title, layoutSubviews stacks the labels
 * kRowHeight apart from the top, and touchesEnded maps a touch's y to a row. That row is then
 * selected, recoloured and reported through onSelect_. selected_ is always either -1 or a valid
 * index into titles_, and the label colours are redone after each change to it.
 */
#include "Platform/UIKit/Form/FormPickerView.hpp"

#include <cmath>

#include <fmt/format.h>

namespace platform::ui {

// Starts 320 wide and kHeight tall; whoever shows the picker sets its real frame.
FormPickerView::FormPickerView(std::function<void(long)> onSelect) : View(Rect(0, 0, 320, kHeight)), onSelect_(std::move(onSelect)) {
    setBackgroundColor(Color::whiteColor());
}

void FormPickerView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    // A selection past the end of the new titles is dropped, while one still in range is kept.
    if (selected_ >= static_cast<long>(titles_.size())) selected_ = -1;
    for (const auto& label : rowLabels_) label->removeFromSuperview();
    rowLabels_.clear();
    for (const auto& title : titles_) {
        auto label = std::make_shared<Label>();
        label->setText(title);
        label->setTextAlignment(TextAlignment::Center);
        // The finger's touch goes to the wheel, which finds the row by where it landed.
        label->setUserInteractionEnabled(false);
        addSubview(label);
        rowLabels_.push_back(std::move(label));
    }
    updateRowColours();
    // The new labels get their frames at the next layout pass.
    setNeedsLayout();
}

void FormPickerView::selectRow(long row) {
    // Any row out of range, including -1, clears the selection.
    selected_ = row >= 0 && row < static_cast<long>(titles_.size()) ? row : -1;
    updateRowColours();
}

void FormPickerView::updateRowColours() {
    for (std::size_t index = 0; index < rowLabels_.size(); ++index) {
        rowLabels_[index]->setTextColor(static_cast<long>(index) == selected_ ? Color::black() : Color::gray());
    }
}

void FormPickerView::layoutSubviews() {
    View::layoutSubviews();
    for (std::size_t index = 0; index < rowLabels_.size(); ++index) rowLabels_[index]->setFrame(rectForRow(static_cast<long>(index)));
}

Rect FormPickerView::rectForRow(long row) const {
    if (row < 0 || row >= static_cast<long>(titles_.size())) return Rect::null();
    // Row 2 spans y 64 to 96. From the seventh row on, rows reach past kHeight.
    return Rect(0, static_cast<double>(row) * kRowHeight, bounds().width(), kRowHeight);
}

void FormPickerView::touchesEnded(const Touch& touch) {
    Point point = touch.locationInView(this);
    // A touch at y 70 gives floor(70 / 32) = 2, the third row. Touches above the first row or
    // below the last are ignored.
    long row = static_cast<long>(std::floor(point.y / kRowHeight));
    if (row < 0 || row >= static_cast<long>(titles_.size())) return;
    selected_ = row;
    updateRowColours();
    if (onSelect_) onSelect_(row);
}

void FormPickerView::describeFields(std::vector<std::string>& fields) const {
    View::describeFields(fields);
    // Adds the row count and the selection to the view's description.
    fields.push_back(fmt::format("rows={} selected={}", titles_.size(), selected_));
}

}  // namespace platform::ui
