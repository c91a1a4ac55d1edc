/*
 * Builds immutable movie models from either a feature reply or a feature-info reply. Both
 * factories hand the record, the images and the device session to the shared buildKind template.
 */
#include "Classes/DataModels/MovieDataModel.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(MovieDataModel)

std::shared_ptr<const MovieDataModel> MovieDataModel::initWithQXFeatureResponse(
    const QXFeatureResponse& record, const std::shared_ptr<const ImageList>& images, const QXDeviceSession* deviceSession) {
    return buildKind<MovieDataModel>(record, images, deviceSession);
}

std::shared_ptr<const MovieDataModel> MovieDataModel::initWithQXFeatureInfoResponse(
    const QXFeatureInfoResponse& record, const std::shared_ptr<const ImageList>& images,
    const QXDeviceSession* deviceSession) {
    // Same construction as above, but from the info reply's record.
    return buildKind<MovieDataModel>(record, images, deviceSession);
}

}  // namespace nqv
