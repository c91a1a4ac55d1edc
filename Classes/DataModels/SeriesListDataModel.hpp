#pragma once
// The series of a category browse, one per bundle category in record order, each with an item of
// data type "series" and no images. A plain object built once and shared as
// std::shared_ptr<const SeriesListDataModel>; never changed afterwards, so any thread may read it.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"

namespace nqv {

class QXCategoryBrowseResponse;

class SeriesListDataModel {
public:
    using Series = std::vector<std::shared_ptr<const SeriesDataModel>>;

    static std::shared_ptr<const SeriesListDataModel> initWithinitWithIdentifier(
        std::shared_ptr<const ItemIdentifier> item, const QXCategoryBrowseResponse& categoryBrowse);

    const std::shared_ptr<const ItemIdentifier>& item() const { return item_; }
    // Absent when the reply has no category list.
    const std::optional<Series>& series() const { return series_; }

private:
    SeriesListDataModel() = default;

    std::shared_ptr<const ItemIdentifier> item_;
    std::optional<Series> series_;
};

using SeriesListDataModelPtr = std::shared_ptr<const SeriesListDataModel>;

}  // namespace nqv
