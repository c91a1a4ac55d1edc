#pragma once
// An extra (trailer, preview, bonus clip): built from a promotion record it has the video-asset
// fields only; built from a feature-details record (an extra loaded on its own) it has the feature
// fields too. An extra listed by a feature links back to that feature's item. Immutable once
// built; see ItemDataModel.hpp.

#include <memory>

#include "Classes/DataModels/FeatureDataModel.hpp"

namespace nqv {

class QXPromotionResponse;

class ExtraDataModel : public FeatureDataModel {
    NQV_MODEL_CLASS(ExtraDataModel, FeatureDataModel)
public:
    // The video-asset fields only; the feature fields stay absent.
    static std::shared_ptr<const ExtraDataModel> initWithQXPromotionResponse(const QXPromotionResponse& record,
                                                                             const std::shared_ptr<const ImageList>& images,
                                                                             const QXDeviceSession* deviceSession);
    static std::shared_ptr<const ExtraDataModel> initWithQXFeatureResponse(const QXFeatureResponse& record,
                                                                           const std::shared_ptr<const ImageList>& images,
                                                                           const QXDeviceSession* deviceSession);
    static std::shared_ptr<const ExtraDataModel> initWithQXFeatureInfoResponse(const QXFeatureInfoResponse& record,
                                                                               const std::shared_ptr<const ImageList>& images,
                                                                               const QXDeviceSession* deviceSession);

    // The item of the feature whose extras list this extra; null for an extra built otherwise.
    const std::shared_ptr<const ItemIdentifier>& contentItem() const { return contentItem_; }

protected:
    ExtraDataModel() = default;
    ExtraDataModel(const ExtraDataModel&) = default;

private:
    friend class FeatureDataModel;
    // The extra of a feature's promotion record, linked to the feature.
    static std::shared_ptr<const ExtraDataModel> extraOfFeature(const QXPromotionResponse& record,
                                                                const QXDeviceSession* deviceSession,
                                                                std::shared_ptr<const ItemIdentifier> contentItem);

    std::shared_ptr<const ItemIdentifier> contentItem_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("contentItem", contentItem_))
};

using ExtraDataModelPtr = std::shared_ptr<const ExtraDataModel>;

}  // namespace nqv
