#pragma once
// A toolbar: bar button items laid out from the left, flexible spaces sharing what room is left and
// fixed spaces taking their width. Each item's change reaches the bar. Main thread only.

#include <memory>
#include <vector>

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"

namespace platform::ui {

class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kItemMargin = 8;

    Toolbar();
    explicit Toolbar(const Rect& frame);

    std::string className() const override { return "Toolbar"; }

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, Animated animated = Animated::No);
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
    void layoutSubviews() override;

private:
    void rebuild();

    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::optional<Color> barTintColor_;
};

}  // namespace platform::ui
