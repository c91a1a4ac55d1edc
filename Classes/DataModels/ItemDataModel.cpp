/*
 * Turns reply records into item data models. dataModelWithResponse sorts a record by its dynamic
 * class. Asset records go to dataModelWithQXAssetResponse, which picks the model by the item kind
 * derived from the record and checks that the record has the class that kind needs. Package
 * elements become collections, and bundle categories become series. A category-browse reply is
 * unwrapped to its first category and dispatched again. Every unexpected shape logs a warning and
 * yields null.
 */
#include "Classes/DataModels/ItemDataModel.hpp"

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/QXResponses/QXAdminProxyResponses.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(ItemDataModel)

namespace {

void logDiagnostic(std::string_view text) { platform::logMessage(platform::LogLevel::Warning, text); }

// The record as the class that its kind needs, or null with the diagnostic.
template <typename Required>
const Required* requiredRecord(const QXAssetResponse& record) {
    // The kind comes from the record's identifier, so a record whose class disagrees with its kind
    // is refused here rather than misread.
    auto* required = dynamic_cast<const Required*>(&record);
    if (!required) logDiagnostic("Unexpected child class");
    return required;
}

}  // namespace

std::shared_ptr<const ItemDataModel> ItemDataModel::initWithItemIdentifier(std::shared_ptr<const ItemIdentifier> item) {
    auto model = ModelAccess::make<ItemDataModel>();
    model->item_ = std::move(item);
    return model;
}

std::shared_ptr<const ItemDataModel> ItemDataModel::dataModelWithQXAssetResponse(
    const QXAssetResponse& record, const std::shared_ptr<const ImageList>& extraImages,
    const QXDeviceSession* deviceSession) {
    auto item = itemIdentifier(record);
    // The checks run in this order, so an identifier answering to several kinds takes the first:
    // movie, then episode, extra, season.
    if (item->isMovie()) {
        auto* feature = requiredRecord<QXFeatureResponse>(record);
        return feature ? MovieDataModel::initWithQXFeatureResponse(*feature, extraImages, deviceSession) : nullptr;
    }
    if (item->isEpisode()) {
        auto* feature = requiredRecord<QXFeatureResponse>(record);
        return feature ? EpisodeDataModel::initWithQXFeatureResponse(*feature, extraImages, deviceSession) : nullptr;
    }
    if (item->isExtra()) {
        auto* promotion = requiredRecord<QXPromotionResponse>(record);
        return promotion ? ExtraDataModel::initWithQXPromotionResponse(*promotion, extraImages, deviceSession) : nullptr;
    }
    if (item->isSeason()) {
        auto* bundle = requiredRecord<QXBundleResponse>(record);
        // Seasons are built without the device session, unlike the other kinds.
        return bundle ? SeasonDataModel::initWithQXBundleResponse(*bundle, extraImages) : nullptr;
    }
    logDiagnostic("Unknown asset type");
    return nullptr;
}

std::shared_ptr<const ItemDataModel> ItemDataModel::dataModelWithResponse(const QXResponseObject* record,
                                                                          const std::shared_ptr<const ImageList>& extraImages,
                                                                          const QXDeviceSession* deviceSession) {
    if (auto* asset = dynamic_cast<const QXAssetResponse*>(record)) {
        return dataModelWithQXAssetResponse(*asset, extraImages, deviceSession);
    }
    if (auto* package = dynamic_cast<const QXAdminPackageElementResponse*>(record)) {
        return CollectionDataModel::initWithQXAdminPackageElementResponse(*package, deviceSession);
    }
    if (auto* category = dynamic_cast<const QXBundleCategoryResponse*>(record)) {
        auto series = ItemIdentifier::itemIdentifierWithDataType("category", category->TKey);
        // Series images come from the category's own image records; extraImages is not used on
        // this path.
        series->setImages(ImageList::initWithImageResponses(category->imageResponses));
        return SeriesDataModel::initWithIdentifier(std::move(series), *category);
    }
    if (auto* browse = dynamic_cast<const QXCategoryBrowseResponse*>(record)) {
        const auto& categories = browse->categoryResponses;
        // More than one category still proceeds with the first after the warning, while none or
        // absent returns null after the same warning.
        if (!categories || categories->size() != 1) logDiagnostic("Expected only 1 category");
        if (!categories || categories->empty()) return nullptr;
        // Recursing lets the category take whichever path its own class selects, asset, package or
        // bundle category.
        return dataModelWithResponse(categories->front().record().get(), extraImages, deviceSession);
    }
    logDiagnostic("Unknown response type");
    return nullptr;
}

}  // namespace nqv
