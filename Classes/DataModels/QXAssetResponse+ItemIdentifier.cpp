/*
 * Derives a data type string for an asset reply record, then wraps it, with the record's `TKey`
 * and images, into an item identifier. The dynamic class is tested first, from the most specific
 * feature class down to plain assets. Field tests then pick among the types within a class. The
 * helpers are shared, so a feature and a feature-details record of the same programme reach the
 * same answer unless the details list the documentary category.
 */
#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"

#include <algorithm>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"

namespace nqv {

namespace {

// An absent field never matches, and the comparison is exact and case-sensitive.
bool hasText(const std::optional<std::string>& field, const char* value) { return field && *field == value; }

// The tests shared by the feature branches and the last branch.
std::string promotionOrFeature(const QXAssetResponse& record) {
    // The asset type is tested before the product type, so a record with both "PROMOTION" and
    // "FEATURE" gives "extra".
    if (hasText(record.assetType, "PROMOTION")) return "extra";
    if (hasText(record.productType, "FEATURE")) return "movie";
    return "asset";
}

std::string featureDataType(const QXFeatureResponse& feature) {
    // A present season key decides first, so an episode also marked as a promotion stays
    // "episode".
    if (feature.seasonTkey) return "episode";
    return promotionOrFeature(feature);
}

}  // namespace

std::string dataTypeOfAssetResponse(const QXAssetResponse& record) {
    // This must come before the plain feature cast, because a details record also passes as a
    // feature and would otherwise never reach the category test.
    if (auto* details = dynamic_cast<const QXFeatureInfoResponse*>(&record)) {
        // Only the details reply carries category names, so a plain feature reply of the same
        // programme stays a "movie".
        if (details->categoryNames &&
            std::find(details->categoryNames->begin(), details->categoryNames->end(), "Documentaries") !=
                details->categoryNames->end()) {
            return "documentary";
        }
        return featureDataType(*details);
    }
    if (auto* feature = dynamic_cast<const QXFeatureResponse*>(&record)) return featureDataType(*feature);
    if (dynamic_cast<const QXPromotionResponse*>(&record)) return "extra";
    if (dynamic_cast<const QXBundleResponse*>(&record)) return "season";
    // A record of none of the tested classes still gets "extra", "movie" or "asset" from its
    // fields.
    return promotionOrFeature(record);
}

std::shared_ptr<ItemIdentifier> itemIdentifier(const QXAssetResponse& record) {
    auto item = ItemIdentifier::itemIdentifierWithDataType(dataTypeOfAssetResponse(record), record.TKey);
    item->setImages(ImageList::initWithImageResponses(record.imageResponses));
    return item;
}

}  // namespace nqv
