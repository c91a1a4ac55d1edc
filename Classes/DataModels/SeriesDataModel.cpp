/*
 * Builds series models from two kinds of reply. From a bundle category, each element becomes a
 * season identifier plus a short season model, in record order, with no episodes. From a product
 * browse, the bundles are sorted by season number and become full season models. Their episodes
 * are gathered across all seasons and sorted by series-wide episode number. In both paths
 * `seasons_` and `seasonDataModels_` are filled in the same order, so index i of one matches index
 * i of the other.
 */
#include "Classes/DataModels/SeriesDataModel.hpp"

#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/DataModels/RecordSorting.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(SeriesDataModel)

namespace {

// The caller drops null bundles before sorting, so the dereference always has an object.
std::optional<Number> seasonNumberOf(const std::shared_ptr<QXBundleResponse>& bundle) { return bundle->seasonNbr; }

// Records that are not features have no number in the series and go last.
std::optional<Number> episodeInSeriesOf(const std::shared_ptr<QXAssetResponse>& record) {
    auto feature = std::dynamic_pointer_cast<QXFeatureResponse>(record);
    return feature ? feature->episodeInSeries : std::nullopt;
}

}  // namespace

std::shared_ptr<const SeriesDataModel> SeriesDataModel::initWithIdentifier(std::shared_ptr<const ItemIdentifier> item,
                                                                           const QXBundleCategoryResponse& category) {
    auto model = ModelAccess::make<SeriesDataModel>();
    // The images are read before `item` is moved into `setItem`, since the move leaves `item`
    // empty.
    auto identifierImages = item ? item->images() : nullptr;
    model->setItem(std::move(item));
    model->name_ = category.title;
    model->summary_ = category.summary;
    model->shortSummary_ = category.shortSummary;
    // This is true only when the series pass is present and true.
    model->bookmarkable_ = category.seriesPass && category.seriesPass->boolValue();

    // An absent element list leaves seasons absent. An empty list gives empty vectors.
    if (category.bundleElements) {
        Identifiers seasons;
        Seasons seasonModels;
        for (const auto& reference : *category.bundleElements) {
            auto element = reference.get();
            // Skipping here for both vectors keeps them aligned.
            if (!element) continue;
            seasons.push_back(ItemIdentifier::itemIdentifierWithDataType("season", element->TKey));
            seasonModels.push_back(SeasonDataModel::initWithQXBundleCategoryElementResponse(*element));
        }
        model->seasons_ = std::move(seasons);
        model->seasonDataModels_ = std::move(seasonModels);
    }

    // The category's own images come first and the identifier's second.
    model->images_ = joinedImages(ImageList::initWithImageResponses(category.imageResponses), identifierImages);
    return model;
}

std::shared_ptr<const SeriesDataModel> SeriesDataModel::initWithIdentifier(std::shared_ptr<const ItemIdentifier> item,
                                                                           const QXProductBrowseResponse& productBrowse) {
    auto model = ModelAccess::make<SeriesDataModel>();
    // This path takes its images only from the identifier and sets no names or summaries.
    model->images_ = item ? item->images() : nullptr;
    model->setItem(std::move(item));

    auto products = productBrowse.productResponses.get();
    // Without products or bundles, the model carries only its item and images, and its seasons and
    // episodes stay absent.
    if (!products || !products->bundleResponse) return model;

    std::vector<std::shared_ptr<QXBundleResponse>> bundles;
    for (const auto& reference : *products->bundleResponse) {
        if (auto bundle = reference.get()) bundles.push_back(std::move(bundle));
    }
    // The sort is stable, so season numbers 2, none and 1 come out as 1, 2, none.
    bundles = sortedByNumber(std::move(bundles), seasonNumberOf);

    Identifiers seasons;
    Seasons seasonModels;
    std::vector<std::shared_ptr<QXAssetResponse>> episodeRecords;
    for (const auto& bundle : bundles) {
        // A null image list is passed, so each full season carries only its own images.
        seasonModels.push_back(SeasonDataModel::initWithQXBundleResponse(*bundle, nullptr));
        seasons.push_back(itemIdentifier(*bundle));
        if (!bundle->featureResponses) continue;
        for (const auto& reference : *bundle->featureResponses) {
            if (auto record = reference.get()) episodeRecords.push_back(std::move(record));
        }
    }
    // The series order comes from the numbering across the series, not from the seasons.
    Identifiers episodes;
    // Suppose season 1 holds series numbers 3 and 4 and season 2 holds 1 and 2; the result is 1,
    // 2, 3, 4. Records without a number keep their gathered order at the end.
    for (const auto& record : sortedByNumber(std::move(episodeRecords), episodeInSeriesOf)) {
        episodes.push_back(itemIdentifier(*record));
    }
    model->seasons_ = std::move(seasons);
    model->seasonDataModels_ = std::move(seasonModels);
    model->episodes_ = std::move(episodes);
    return model;
}

}  // namespace nqv
