/*
 * Builds a VideoAssetDataModel from an asset video record: first the item identity, then the
 * titles, videos, rating, expiry, free flag and images. The programme and preview videos are
 * looked up in the record's video list by the device session's two encodes, always in media
 * version 0, so without a session both stay null. The images join the identifier's own list with
 * any list handed in. copyWithVideoAsset makes a copy whose current video is a different one.
 */
#include "Classes/DataModels/VideoAssetDataModel.hpp"

#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXMediaResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(VideoAssetDataModel)

namespace {

// The programme and the preview are always the English version.
constexpr std::int64_t kChosenMediaVersion = 0;

}  // namespace

std::shared_ptr<const ImageList> joinedImages(const std::shared_ptr<const ImageList>& ownImages,
                                              const std::shared_ptr<const ImageList>& handedIn) {
    // Without a handed-in list the record's own list is returned as it is, which may be null.
    if (!handedIn) return ownImages;
    return handedIn->imageListByMergingImageList(ownImages);
}

std::shared_ptr<const VideoAssetDataModel> VideoAssetDataModel::initWithQXAssetVideoResponse(
    const QXAssetVideoResponse& record, const std::shared_ptr<const ImageList>& images,
    const QXDeviceSession* deviceSession) {
    auto model = ModelAccess::make<VideoAssetDataModel>();
    model->buildVideoAssetFields(record, images, deviceSession);
    return model;
}

void VideoAssetDataModel::buildVideoAssetFields(const QXAssetVideoResponse& record,
                                                const std::shared_ptr<const ImageList>& images,
                                                const QXDeviceSession* deviceSession) {
    // The images are read before setItem takes the identifier by move; reading them after the move
    // would go through a moved-from pointer.
    auto item = itemIdentifier(record);
    // The identifier's images are the record's own list, which the model's images start from.
    auto ownImages = item->images();
    setItem(std::move(item));

    name_ = record.title;
    shortName_ = record.shortTitle;
    summary_ = record.summary;
    shortSummary_ = record.shortSummary;
    offeringTkey_ = record.offeringTkey;

    videos_ = VideoList::initWithVideoResponses(record.videoResponses);
    // Without a device session neither video is chosen, though videos_ still holds every video of
    // the record.
    if (deviceSession) {
        videoAsset_ = videos_->assetOfType(deviceSession->videoEncode, kChosenMediaVersion);
        previewViewAsset_ = videos_->assetOfType(deviceSession->videoPreviewEncode, kChosenMediaVersion);
    }

    rating_ = RatingDataModel::initWithQXRatingResponse(record.ratingResponse.get().get());
    expiration_ = record.endDate;
    // An absent isFree counts as not free.
    free_ = record.isFree && record.isFree->boolValue();
    images_ = joinedImages(ownImages, images);
}

std::shared_ptr<const VideoAssetDataModel> VideoAssetDataModel::copyWithVideoAsset(
    std::shared_ptr<const VideoAsset> video) const {
    // The cast recovers the concrete type so videoAsset_ can be written; if it fails, null is
    // returned instead of a model.
    auto model = std::dynamic_pointer_cast<VideoAssetDataModel>(copy());
    if (!model) return nullptr;
    // Only the current video changes; videos_ and previewViewAsset_ keep the original values, and
    // the new video is not checked against videos_.
    model->videoAsset_ = std::move(video);
    return model;
}

}  // namespace nqv
