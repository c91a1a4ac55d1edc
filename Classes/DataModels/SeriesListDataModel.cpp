/*
 * Builds a list of series from a category browse. Each resolved category is passed, with a fresh
 * "series" identifier built from its key, to the bundle-category path of SeriesDataModel.
 */
#include "Classes/DataModels/SeriesListDataModel.hpp"

#include "Classes/QXResponses/QXCategoryResponses.hpp"

namespace nqv {

std::shared_ptr<const SeriesListDataModel> SeriesListDataModel::initWithinitWithIdentifier(
    std::shared_ptr<const ItemIdentifier> item, const QXCategoryBrowseResponse& categoryBrowse) {
    std::shared_ptr<SeriesListDataModel> model(new SeriesListDataModel());
    model->item_ = std::move(item);
    // An absent category list leaves `series_` absent, while an empty list gives an empty vector.
    if (categoryBrowse.categoryResponses) {
        Series series;
        for (const auto& reference : *categoryBrowse.categoryResponses) {
            auto category = reference.get();
            if (!category) continue;
            // The new identifier carries no images, so each series shows only its category's
            // images.
            series.push_back(SeriesDataModel::initWithIdentifier(
                ItemIdentifier::itemIdentifierWithDataType("series", category->TKey), *category));
        }
        model->series_ = std::move(series);
    }
    return model;
}

}  // namespace nqv
