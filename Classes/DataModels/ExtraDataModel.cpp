/*
 * Builds extras in three ways: from a promotion record (video-asset fields only), from feature or
 * feature-details records through FeatureDataModel's buildKind (full feature fields), or by
 * FeatureDataModel for each of a feature's promotions, linked back to that feature.
 */
#include "Classes/DataModels/ExtraDataModel.hpp"

#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(ExtraDataModel)

std::shared_ptr<const ExtraDataModel> ExtraDataModel::initWithQXPromotionResponse(
    const QXPromotionResponse& record, const std::shared_ptr<const ImageList>& images,
    const QXDeviceSession* deviceSession) {
    auto model = ModelAccess::make<ExtraDataModel>();
    // Only the video-asset step: a promotion record has no feature fields.
    model->buildVideoAssetFields(record, images, deviceSession);
    return model;
}

std::shared_ptr<const ExtraDataModel> ExtraDataModel::initWithQXFeatureResponse(
    const QXFeatureResponse& record, const std::shared_ptr<const ImageList>& images, const QXDeviceSession* deviceSession) {
    // ExtraDataModel overrides no build step, so FeatureDataModel's own step fills the fields.
    return buildKind<ExtraDataModel>(record, images, deviceSession);
}

std::shared_ptr<const ExtraDataModel> ExtraDataModel::initWithQXFeatureInfoResponse(
    const QXFeatureInfoResponse& record, const std::shared_ptr<const ImageList>& images,
    const QXDeviceSession* deviceSession) {
    return buildKind<ExtraDataModel>(record, images, deviceSession);
}

std::shared_ptr<const ExtraDataModel> ExtraDataModel::extraOfFeature(const QXPromotionResponse& record,
                                                                     const QXDeviceSession* deviceSession,
                                                                     std::shared_ptr<const ItemIdentifier> contentItem) {
    auto model = ModelAccess::make<ExtraDataModel>();
    // No images are passed here, unlike initWithQXPromotionResponse, which forwards its images.
    model->buildVideoAssetFields(record, nullptr, deviceSession);
    // The only factory that sets contentItem_; the other three leave it null.
    model->contentItem_ = std::move(contentItem);
    return model;
}

}  // namespace nqv
