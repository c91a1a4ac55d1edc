#pragma once
// One credits block of the tablet details page: a 40-point header with the type's title and the
// credits of that type in two columns of half the block's width, 24 points a row. The left column
// takes the first floor(n / 2) + 1 credits, the right one the rest, so the block is
// 40 + 24 × (floor(n / 2) + 1) high. The block builds its content once, when it has appeared.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/Details/WEVCreditView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class NQVLabel;

class WEVTabletCreditsViewController : public platform::ui::ViewController {
public:
    using Credits = std::vector<std::shared_ptr<const CreditDataModel>>;
    static constexpr double kHeaderHeight = 40;
    static constexpr double kRowHeight = 24;

    std::string className() const override { return "WEVTabletCreditsViewController"; }

    // Stores both; builds nothing.
    void credits(const Credits& credits, const std::string& title);
    const Credits& credits() const { return credits_; }
    const std::string& headerTitle() const { return headerTitle_; }
    const std::shared_ptr<NQVLabel>& headerLabel() const { return headerLabel_; }
    const std::vector<std::shared_ptr<WEVCreditView>>& creditViews() const { return creditViews_; }
    // The number of credits in the left column.
    static std::size_t leftColumnCount(std::size_t credits) { return credits / 2 + 1; }

    void viewDidAppear(bool animated) override;
    // Builds the header and columns the first time it runs.
    void buildContent();

private:
    Credits credits_;
    std::string headerTitle_;
    std::shared_ptr<NQVLabel> headerLabel_;
    std::vector<std::shared_ptr<WEVCreditView>> creditViews_;
};

}  // namespace nqv
