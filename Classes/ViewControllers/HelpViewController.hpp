#pragma once
// The help screen of the menu entry of view type "help": one row per section of the help
// document, which it fetches from the entry's URL whenever its item is set, through an HTTP
// client of its own. Choosing a section pushes its questions (HelpSectionViewController) on this
// screen's navigation controller. A failed fetch leaves the list as it was. It reports no page
// view and calls no item-selection delegate. Main thread only.

#include <memory>

#include "Classes/DataModels/HelpDataModel.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class HelpViewController : public WEVViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
public:
    HelpViewController() = default;
    std::string className() const override { return "HelpViewController"; }

    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Fetches the help document at the item's URL and shows it once it has arrived.
    void retrieveDataModel(const ItemPtr& item);

    const HelpDataModelPtr& dataModel() const { return dataModel_; }
    void setDataModel(HelpDataModelPtr dataModel);
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                     const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<platform::ui::TableView> tableView_;
    HelpDataModelPtr dataModel_;
};

}  // namespace nqv
