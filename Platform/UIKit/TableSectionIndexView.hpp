#pragma once
// The section index strip of a table: the data source's index titles stacked down the table's
// right edge. A finger on a title (touching down or sliding over it) reports the title and its
// position to the table, which jumps to the section the data source names. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "Platform/UIKit/Touch.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class TableSectionIndexView : public View, public TouchResponder {
public:
    static constexpr double kTitleHeight = 16;

    explicit TableSectionIndexView(std::function<void(const std::string& title, long index)> onTitle);

    std::string className() const override { return "TableSectionIndexView"; }

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    // Where a title sits, in the strip's bounds; the null rectangle for a position out of range.
    Rect rectForTitleAtIndex(long index) const;
    // The title under a point (nearest within the strip), if any.
    std::optional<long> titleIndexAtPoint(Point point) const;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    void report(const Touch& touch);

    std::vector<std::string> titles_;
    std::function<void(const std::string&, long)> onTitle_;
    std::optional<long> lastReported_;
};

}  // namespace platform::ui
