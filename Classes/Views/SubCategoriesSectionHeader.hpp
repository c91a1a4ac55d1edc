#pragma once
// The section header of a category page that shows its sub-categories as one strip of text
// segments. It only presents: the page hands it the menu, selects the current sub-category and
// installs the control's callback. Only entries with a title make segments; `titledEntries` are
// those entries in segment order, so that the page maps a segment to the entry whose title it shows.
//
// Main thread only. The header owns its control and keeps the menu it shows.

#include <memory>
#include <vector>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/Views/NQVSegmentedControl.hpp"
#include "Platform/UIKit/CollectionReusableView.hpp"

namespace nqv {

class SubCategoriesSectionHeader : public platform::ui::CollectionReusableView {
public:
    SubCategoriesSectionHeader() : SubCategoriesSectionHeader(platform::ui::Rect()) {}
    explicit SubCategoriesSectionHeader(const platform::ui::Rect& frame);
    std::string className() const override { return "SubCategoriesSectionHeader"; }

    // Shows the menu's titled entries, uppercased, unless an equal menu is shown already.
    void setModel(std::shared_ptr<const NavigationMenuDataModel> menu);
    const std::shared_ptr<const NavigationMenuDataModel>& model() const { return model_; }
    const std::shared_ptr<NQVSegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::vector<std::shared_ptr<const WEVNavigationMenuItem>>& titledEntries() const { return titledEntries_; }

    // The segments of a menu: its entries that have a title, in menu order.
    static std::vector<std::shared_ptr<const WEVNavigationMenuItem>> titledEntriesOf(const NavigationMenuDataModel& menu);

private:
    std::shared_ptr<NQVSegmentedControl> segmentedControl_;
    std::shared_ptr<const NavigationMenuDataModel> model_;
    std::vector<std::shared_ptr<const WEVNavigationMenuItem>> titledEntries_;
};

}  // namespace nqv
