/*
 * Builds a search result by grouping the reply's documents under its categories. Each category
 * gets the documents whose category text equals its name. Each group is then handed to the
 * category model in reply order.
 */
#include "Classes/DataModels/SearchResultsDataModel.hpp"

#include "Classes/QXResponses/QXSearchResponses.hpp"

namespace nqv {

std::shared_ptr<const SearchResultsDataModel> SearchResultsDataModel::initWithQXSearchQueryResponse(
    const QXSearchQueryResponse& response, const QXDeviceSession* deviceSession) {
    std::shared_ptr<SearchResultsDataModel> model(new SearchResultsDataModel());
    // Without a category list, `categories_` stays absent and the results are ignored entirely.
    if (!response.categories) return model;

    std::vector<std::shared_ptr<QXSearchDocumentResponse>> documents;
    if (response.results) {
        for (const auto& reference : *response.results) {
            // Unresolved references are dropped once here, rather than being rechecked for every
            // category.
            if (auto document = reference.get()) documents.push_back(std::move(document));
        }
    }
    Categories categories;
    for (const auto& reference : *response.categories) {
        auto category = reference.get();
        if (!category) continue;
        SearchResultsCategoryDataModel::Documents matching;
        for (const auto& document : documents) {
            // For example, categories "Movies" and "TV" with documents in "TV", "TV" and "Sports"
            // give "Movies" none and "TV" two. The "Sports" document lands nowhere. A category
            // with no name matches nothing.
            if (category->name && document->category && *document->category == *category->name) matching.push_back(document);
        }
        // Every resolved category gets a model, even one with no matching documents.
        categories.push_back(SearchResultsCategoryDataModel::initWithName(category->name, matching, deviceSession));
    }
    model->categories_ = std::move(categories);
    return model;
}

}  // namespace nqv
