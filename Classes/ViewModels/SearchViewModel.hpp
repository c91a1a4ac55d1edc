#pragma once
// One search result as a list entry, tagged with the name of the result category it was listed
// under, and the search itself: `searchForTerm` runs one catalogue search and gives the rows of
// every category in reply order, flattened. A row is equal to its result's item, so a chosen row
// routes like that item. Main queue only; each search is an independent chain.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AggregateCells/AssetCollectionItemViewModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

class ApplicationContext;
class CollectionDataModel;
class FeatureDataModel;
class SearchResultsDataModel;

class SearchViewModel;
using SearchViewModelPtr = std::shared_ptr<SearchViewModel>;
using SearchRows = std::vector<SearchViewModelPtr>;

class SearchViewModel : public AssetCollectionItemViewModel {
public:
    static Promise<SearchRows> searchForTerm(const std::string& term, const std::shared_ptr<ApplicationContext>& context);
    // The rows of a results model, category by category, in reply order.
    static SearchRows rowsForResults(const SearchResultsDataModel& results);
    // The row of a result; null for a model of a kind search never lists.
    static SearchViewModelPtr initWithDataModel(const std::shared_ptr<const ItemDataModel>& model,
                                                const std::optional<std::string>& category);

    const std::optional<std::string>& category() const { return category_; }
    void setCategory(std::optional<std::string> category) { category_ = std::move(category); }

private:
    explicit SearchViewModel(const ItemIdentifier& identity) : AssetCollectionItemViewModel(identity) {}
    void configureForFeature(const FeatureDataModel& feature);
    void configureForSeries(const SeriesDataModel& series);
    void configureForCategory(const SeasonDataModel& season);
    void configureForCollection(const CollectionDataModel& collection);

    std::optional<std::string> category_;
};

}  // namespace nqv
