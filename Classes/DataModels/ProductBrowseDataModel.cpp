/*
 * Turns a product-browse reply into a page model of features, promotions and bundles. Each list
 * the reply has is walked in order, null references are skipped, and each record goes to its
 * kind's factory with no images. A list that comes out empty is still stored, while a list the
 * reply lacks stays absent in the model.
 */
#include "Classes/DataModels/ProductBrowseDataModel.hpp"

#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(ProductBrowseDataModel)

std::shared_ptr<const ProductBrowseDataModel> ProductBrowseDataModel::initWithQXProductBrowse(
    const QXProductBrowseResponse& productBrowse, const QXDeviceSession* deviceSession) {
    auto model = ModelAccess::make<ProductBrowseDataModel>();
    auto products = productBrowse.productResponses.get();
    // With no product responses, all three lists stay absent.
    if (!products) return model;

    if (products->featureResponse) {
        Features features;
        for (const auto& reference : *products->featureResponse) {
            auto feature = reference.get();
            if (!feature) continue;
            // The record's item identifier decides the kind. Any other kind is logged and dropped,
            // so features can be shorter than the reply's list.
            auto item = itemIdentifier(*feature);
            if (item->isMovie()) {
                features.push_back(MovieDataModel::initWithQXFeatureResponse(*feature, nullptr, deviceSession));
            } else if (item->isEpisode()) {
                features.push_back(EpisodeDataModel::initWithQXFeatureResponse(*feature, nullptr, deviceSession));
            } else {
                platform::logMessage(platform::LogLevel::Warning, "Unhandled asset type");
            }
        }
        model->features_ = std::move(features);
    }
    if (products->promotionResponse) {
        Promos promos;
        for (const auto& reference : *products->promotionResponse) {
            if (auto promotion = reference.get()) {
                promos.push_back(ExtraDataModel::initWithQXPromotionResponse(*promotion, nullptr, deviceSession));
            }
        }
        model->promos_ = std::move(promos);
    }
    if (products->bundleResponse) {
        Bundles bundles;
        for (const auto& reference : *products->bundleResponse) {
            // Bundles get no device session, unlike features and promotions.
            if (auto bundle = reference.get()) bundles.push_back(SeasonDataModel::initWithQXBundleResponse(*bundle, nullptr));
        }
        model->bundles_ = std::move(bundles);
    }
    return model;
}

}  // namespace nqv
