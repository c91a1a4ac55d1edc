/*
 * Builds one search category from its name and the documents already matched to it. Each document
 * is reduced to a single record, and that record is turned into an item model.
 */
#include "Classes/DataModels/SearchResultsCategoryDataModel.hpp"

#include "Classes/QXResponses/QXSearchResponses.hpp"

namespace nqv {

namespace {

// The record a document found, whatever its class (the factory checks it).
QXResponseObjectPtr recordOfDocument(const QXSearchDocumentResponse& document) {
    // The order here is the priority. A document carrying several records contributes only the
    // first present one.
    if (document.categoryBrowseResponse) return document.categoryBrowseResponse.record();
    if (document.assetResponse) return document.assetResponse.record();
    if (document.adminPackageElementResponse) return document.adminPackageElementResponse.record();
    return document.promotionResponse.record();
}

}  // namespace

std::shared_ptr<const SearchResultsCategoryDataModel> SearchResultsCategoryDataModel::initWithName(
    std::optional<std::string> name, const Documents& documents, const QXDeviceSession* deviceSession) {
    std::shared_ptr<SearchResultsCategoryDataModel> model(new SearchResultsCategoryDataModel());
    model->name_ = std::move(name);
    for (const auto& document : documents) {
        // Null entries in the document list are skipped.
        if (!document) continue;
        auto record = recordOfDocument(*document);
        // No parent is passed. Documents whose record yields no model are dropped, so `results_`
        // can be shorter than `documents`.
        if (auto result = ItemDataModel::dataModelWithResponse(record.get(), nullptr, deviceSession)) {
            model->results_.push_back(std::move(result));
        }
    }
    return model;
}

}  // namespace nqv
