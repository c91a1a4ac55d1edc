#pragma once
// One category of a search result: its name and the item models of its documents in reply order
// (documents that give no model are left out). A plain object built once and shared as
// std::shared_ptr<const SearchResultsCategoryDataModel>; never changed, so any thread may read it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"

namespace nqv {

class QXDeviceSession;
class QXSearchDocumentResponse;

class SearchResultsCategoryDataModel {
public:
    using Results = std::vector<std::shared_ptr<const ItemDataModel>>;
    using Documents = std::vector<std::shared_ptr<QXSearchDocumentResponse>>;

    // Each document's record is the first present of its category browse, asset, package and
    // promotion records, made into a model by ItemDataModel::dataModelWithResponse.
    static std::shared_ptr<const SearchResultsCategoryDataModel> initWithName(std::optional<std::string> name,
                                                                              const Documents& documents,
                                                                              const QXDeviceSession* deviceSession);

    const std::optional<std::string>& name() const { return name_; }
    const Results& results() const { return results_; }

private:
    SearchResultsCategoryDataModel() = default;

    std::optional<std::string> name_;
    Results results_;
};

using SearchResultsCategoryDataModelPtr = std::shared_ptr<const SearchResultsCategoryDataModel>;

}  // namespace nqv
