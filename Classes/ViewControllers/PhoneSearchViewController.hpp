#pragma once
// The phone search screen: the rows of the last search as one plain list, without headers, in
// the order of the search's rows (categories in reply order), each a left-image cell with the
// row's image, title and subtitle. It reads the base's rows directly and keeps no copy. Main
// thread only.

#include <memory>
#include <optional>

#include "Classes/ViewControllers/WEVSearchViewController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class PhoneSearchViewController : public WEVSearchViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
public:
    ~PhoneSearchViewController() override;
    std::string className() const override { return "PhoneSearchViewController"; }

    void viewDidLoad() override;

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    SearchViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                       const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ui::ScrollView&) override { resultsDidScroll(); }

protected:
    void newResultsAvaliable() override;

private:
    std::shared_ptr<platform::ui::TableView> tableView_;
};

}  // namespace nqv
