#pragma once
// A playable asset: its titles and summaries, its videos and the two chosen for this device (the
// programme and the preview, by the device session's encodes, media version 0), its rating, expiry,
// whether it is free, and its images. Immutable once built; see ItemDataModel.hpp.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Classes/DataModels/VideoList.hpp"
#include "Platform/Foundation/Date.hpp"

namespace nqv {

class QXAssetVideoResponse;

class VideoAssetDataModel : public ItemDataModel {
    NQV_MODEL_CLASS(VideoAssetDataModel, ItemDataModel)
public:
    static std::shared_ptr<const VideoAssetDataModel> initWithQXAssetVideoResponse(
        const QXAssetVideoResponse& record, const std::shared_ptr<const ImageList>& images,
        const QXDeviceSession* deviceSession);

    // The record's own images, then the images handed in; absent when neither has any list.
    const std::shared_ptr<const ImageList>& images() const { return images_; }
    const std::optional<std::string>& name() const { return name_; }
    const std::optional<std::string>& shortName() const { return shortName_; }
    const std::optional<std::string>& summary() const { return summary_; }
    const std::optional<std::string>& shortSummary() const { return shortSummary_; }
    // Always a list, without videos when the record has none.
    const std::shared_ptr<const VideoList>& videos() const { return videos_; }
    // The video of the session's `videoEncode` in media version 0, or null.
    const std::shared_ptr<const VideoAsset>& videoAsset() const { return videoAsset_; }
    // The video of the session's `videoPreviewEncode` in media version 0, or null.
    const std::shared_ptr<const VideoAsset>& previewViewAsset() const { return previewViewAsset_; }
    const std::optional<std::string>& offeringTkey() const { return offeringTkey_; }
    const std::optional<platform::Date>& expiration() const { return expiration_; }
    // Always present (code 5 without a rating record).
    const std::shared_ptr<const RatingDataModel>& rating() const { return rating_; }
    bool free() const { return free_; }
    // A copy of this model (same class) whose current video is `video`: a language chosen to play.
    std::shared_ptr<const VideoAssetDataModel> copyWithVideoAsset(std::shared_ptr<const VideoAsset> video) const;

protected:
    VideoAssetDataModel() = default;
    VideoAssetDataModel(const VideoAssetDataModel&) = default;

    // The build step of the video-asset fields (the item included).
    void buildVideoAssetFields(const QXAssetVideoResponse& record, const std::shared_ptr<const ImageList>& images,
                               const QXDeviceSession* deviceSession);

private:
    std::shared_ptr<const ImageList> images_;
    std::optional<std::string> name_;
    std::optional<std::string> shortName_;
    std::optional<std::string> summary_;
    std::optional<std::string> shortSummary_;
    std::shared_ptr<const VideoList> videos_;
    std::shared_ptr<const VideoAsset> videoAsset_;
    std::shared_ptr<const VideoAsset> previewViewAsset_;
    std::optional<std::string> offeringTkey_;
    std::optional<platform::Date> expiration_;
    std::shared_ptr<const RatingDataModel> rating_;
    bool free_ = false;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("images", images_), NQV_MODEL_FIELD("name", name_),
                     NQV_MODEL_FIELD("shortName", shortName_), NQV_MODEL_FIELD("summary", summary_),
                     NQV_MODEL_FIELD("shortSummary", shortSummary_), NQV_MODEL_FIELD("videos", videos_),
                     NQV_MODEL_FIELD("videoAsset", videoAsset_), NQV_MODEL_FIELD("previewViewAsset", previewViewAsset_),
                     NQV_MODEL_FIELD("offeringTkey", offeringTkey_), NQV_MODEL_FIELD("expiration", expiration_),
                     NQV_MODEL_FIELD("rating", rating_), NQV_MODEL_FIELD("free", free_))
};

// The images of a record joined with images handed in: the record's own first, then the handed-in
// ones; the handed-in list itself when the record has none; the record's own without handed-in.
std::shared_ptr<const ImageList> joinedImages(const std::shared_ptr<const ImageList>& ownImages,
                                              const std::shared_ptr<const ImageList>& handedIn);

using VideoAssetDataModelPtr = std::shared_ptr<const VideoAssetDataModel>;

}  // namespace nqv
