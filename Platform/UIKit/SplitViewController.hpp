#pragma once
// A split view controller: a master screen in a column of kMasterColumnWidth points on the left and
// a detail screen filling the rest, both shown at all times (the platform's landscape layout).
// Both are children and appear and disappear with the split view. Main thread only.

#include <memory>
#include <vector>

#include "Platform/UIKit/ViewController.hpp"

namespace platform::ui {

class SplitViewController : public ViewController {
public:
    static constexpr double kMasterColumnWidth = 320;
    static constexpr double kDividerWidth = 1;

    std::string className() const override { return "SplitViewController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return columns_; }
    // The master, then the detail screen; screens not given leave their column empty.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> screens);
    std::shared_ptr<ViewController> masterViewController() const;
    std::shared_ptr<ViewController> detailViewController() const;

    void loadView() override;
    void viewDidLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    void placeColumns();

    std::vector<std::shared_ptr<ViewController>> columns_;
};

}  // namespace platform::ui
