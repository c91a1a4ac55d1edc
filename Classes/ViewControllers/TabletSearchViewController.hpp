#pragma once
// The tablet search screen: the rows of the last search as a vertically scrolling grid of tiles,
// one section per category, the sections in the order of the main menu's entries (categories
// that name no menu entry after them, by name), each section's title in a column left of its
// first tiles. The menu's titles are loaded once, with the first results; should that load fail,
// the results are shown all the same (sections by name) and the next results try the load again.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/TabletSearchLayout.hpp"
#include "Classes/ViewControllers/WEVSearchViewController.hpp"
#include "Platform/UIKit/CollectionView.hpp"

namespace nqv {

class TabletSearchViewController : public WEVSearchViewController,
                                   public platform::ui::CollectionViewDataSource,
                                   public platform::ui::CollectionViewDelegateFlowLayout {
public:
    ~TabletSearchViewController() override;
    std::string className() const override { return "TabletSearchViewController"; }

    void viewDidLoad() override;

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::vector<SearchRows>& searchResultsInSections() const { return searchResultsInSections_; }
    const std::optional<std::vector<std::string>>& sectionTitles() const { return sectionTitles_; }
    SearchViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;
    // The rows grouped by category, the groups in the order of the titles.
    static std::vector<SearchRows> sectionsForRows(const SearchRows& rows, const std::vector<std::string>& titles);

    long numberOfSectionsInCollectionView(platform::ui::CollectionView&) override;
    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& grid,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::shared_ptr<platform::ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& grid, const std::string& kind, const platform::ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView&, const platform::ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ui::ScrollView&) override { resultsDidScroll(); }

protected:
    void newResultsAvaliable() override;

private:
    void refreshSections();
    void loadSectionTitles();

    std::shared_ptr<TabletSearchLayout> layout_;
    std::shared_ptr<platform::ui::CollectionView> collectionView_;
    std::vector<SearchRows> searchResultsInSections_;
    std::optional<std::vector<std::string>> sectionTitles_;
    std::vector<NQVPromiseCancelablePtr> titleLoads_;
};

}  // namespace nqv
