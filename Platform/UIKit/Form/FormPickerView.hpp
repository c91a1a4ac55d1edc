#pragma once
// A picker wheel of one column: rows of titles, one selected. A finger on a row (tapped or turned
// to) selects it and reports it. Each row's title is drawn by a label of its own, the selected one
// darker than the rest. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/Touch.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class FormPickerView : public View, public TouchResponder {
public:
    static constexpr double kHeight = 216;
    static constexpr double kRowHeight = 32;

    explicit FormPickerView(std::function<void(long row)> onSelect);

    std::string className() const override { return "FormPickerView"; }

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    long selectedRow() const { return selected_; }
    // Selects in code (not reported).
    void selectRow(long row);
    // Where a row sits in the picker's bounds; the null rectangle out of range.
    Rect rectForRow(long row) const;

    void layoutSubviews() override;
    void touchesEnded(const Touch& touch) override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    void updateRowColours();

    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Label>> rowLabels_;
    long selected_ = -1;
    std::function<void(long)> onSelect_;
};

}  // namespace platform::ui
