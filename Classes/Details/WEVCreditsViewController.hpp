#pragma once
// One collapsible credits section of the phone details page: a header with the section title
// and an arrow, and below it a table of the credits of one type (one 24-point row each) that
// opens and closes over 0.2 s when the header is tapped. Sections start closed; the section is
// 59 points high closed and 59 + rows × 24 + 8 open, so the page's column follows it. The page
// adds the section's view to its column; the section is not a child screen. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/Details/WEVCreditsSectionTitleView.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class WEVCreditsViewController : public platform::ui::ViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
public:
    using Credits = std::vector<std::shared_ptr<const CreditDataModel>>;
    static constexpr double kHeaderHeight = 59;

    std::string className() const override { return "WEVCreditsViewController"; }

    void credits(const Credits& credits, const std::string& title);
    const Credits& credits() const { return credits_; }
    void setCredits(Credits credits);
    void headerPressed();

    bool isAnimatingToEndState() const { return isAnimatingToEndState_; }
    double creditsTableHeight() const;
    const std::shared_ptr<WEVCreditsSectionTitleView>& headerView() const { return headerView_; }
    const std::shared_ptr<platform::ui::TableView>& creditsView() const { return creditsView_; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                       const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;

private:
    Credits credits_;
    std::shared_ptr<WEVCreditsSectionTitleView> headerView_;
    std::shared_ptr<platform::ui::TableView> creditsView_;
    std::shared_ptr<platform::ui::LayoutConstraint> headerHeightConstraint_;
    std::shared_ptr<platform::ui::LayoutConstraint> creditsTableHeightConstraint_;
    bool isAnimatingToEndState_ = false;
    bool didSetupConstraints_ = false;
};

}  // namespace nqv
