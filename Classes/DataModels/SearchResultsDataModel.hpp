#pragma once
// A search result: the reply's categories in reply order, each with the documents of exactly its
// name (a document whose category names no category is in none; one named by several is in
// each). A plain object built once and shared as std::shared_ptr<const SearchResultsDataModel>;
// never changed, so any thread may read it.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/DataModels/SearchResultsCategoryDataModel.hpp"

namespace nqv {

class QXDeviceSession;
class QXSearchQueryResponse;

class SearchResultsDataModel {
public:
    using Categories = std::vector<std::shared_ptr<const SearchResultsCategoryDataModel>>;

    static std::shared_ptr<const SearchResultsDataModel> initWithQXSearchQueryResponse(const QXSearchQueryResponse& response,
                                                                                       const QXDeviceSession* deviceSession);

    // Absent when the reply has no category list.
    const std::optional<Categories>& categories() const { return categories_; }

private:
    SearchResultsDataModel() = default;

    std::optional<Categories> categories_;
};

using SearchResultsDataModelPtr = std::shared_ptr<const SearchResultsDataModel>;

}  // namespace nqv
