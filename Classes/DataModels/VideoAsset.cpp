/*
 * Builds immutable VideoAsset values, either from a video record or from fields given one by one.
 * The record path turns the record's media-version text into a number and then goes through the
 * field-by-field factory. Each factory fills a fresh object from ModelAccess::make before
 * returning it as a pointer to const, so it cannot change afterwards.
 */
#include "Classes/DataModels/VideoAsset.hpp"

#include "Classes/QXResponses/QXMediaResponses.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(VideoAsset)

std::shared_ptr<const VideoAsset> VideoAsset::initWithQXVideoResponse(const QXVideoResponse& record) {
    return videoAssetWithIdentifier(record.TKey, record.ownerAssetTkey, record.ownerOfferingTkey, record.mediaSubType,
                                    convertResponseMediaVersionToEnum(record.mediaVersion), record.runtime);
}

std::shared_ptr<const VideoAsset> VideoAsset::videoAssetWithIdentifier(std::optional<std::string> identifier,
                                                                       std::optional<std::string> asset,
                                                                       std::optional<std::string> ownerOfferingTkey,
                                                                       std::optional<std::string> type,
                                                                       std::int64_t mediaVersion,
                                                                       std::optional<Number> duration) {
    // Fields are written through this mutable pointer before it converts to a pointer to const on
    // return; once returned, nothing can write to it.
    auto video = ModelAccess::make<VideoAsset>();
    video->identifier_ = std::move(identifier);
    video->asset_ = std::move(asset);
    video->ownerOfferingTkey_ = std::move(ownerOfferingTkey);
    video->type_ = std::move(type);
    video->mediaVersion_ = mediaVersion;
    video->duration_ = std::move(duration);
    return video;
}

std::int64_t VideoAsset::convertResponseMediaVersionToEnum(const std::optional<std::string>& mediaVersion) {
    // The match is exact and case-sensitive: "spn", " SPN" or an absent value all give 0.
    return mediaVersion && *mediaVersion == "SPN" ? 1 : 0;
}

}  // namespace nqv
