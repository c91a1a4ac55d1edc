#pragma once
// One video file of a playable asset: one encoding (its type) in one language version (media
// version 0 English, the default; 1 Spanish). Immutable once built and shared as
// std::shared_ptr<const VideoAsset>; any thread may read it. Equality, hash, copy and archiving
// come from the model mechanism over its six fields.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ModelSerialization.hpp"

namespace nqv {

class QXVideoResponse;

class VideoAsset : public ModelObject {
    NQV_MODEL_CLASS(VideoAsset, ModelObject)
public:
    // The video of a record: its keys, encoding type, media version and run time.
    static std::shared_ptr<const VideoAsset> initWithQXVideoResponse(const QXVideoResponse& record);
    // An asset with every field given (tests and callers that make one without a record).
    static std::shared_ptr<const VideoAsset> videoAssetWithIdentifier(std::optional<std::string> identifier,
                                                                      std::optional<std::string> asset,
                                                                      std::optional<std::string> ownerOfferingTkey,
                                                                      std::optional<std::string> type,
                                                                      std::int64_t mediaVersion,
                                                                      std::optional<Number> duration);
    // 1 for exactly "SPN" (the Spanish version), 0 for anything else or nothing.
    static std::int64_t convertResponseMediaVersionToEnum(const std::optional<std::string>& mediaVersion);

    // The video's own key, sent to start it.
    const std::optional<std::string>& identifier() const { return identifier_; }
    // The key of the asset it belongs to.
    const std::optional<std::string>& asset() const { return asset_; }
    const std::optional<std::string>& ownerOfferingTkey() const { return ownerOfferingTkey_; }
    // The encoding type, matched against the device session's video encodes.
    const std::optional<std::string>& type() const { return type_; }
    std::int64_t mediaVersion() const { return mediaVersion_; }
    // The run time in seconds as the record gives it; may be absent.
    const std::optional<Number>& duration() const { return duration_; }

protected:
    VideoAsset() = default;
    VideoAsset(const VideoAsset&) = default;

private:
    std::optional<std::string> identifier_;
    std::optional<std::string> asset_;
    std::optional<std::string> ownerOfferingTkey_;
    std::optional<std::string> type_;
    std::int64_t mediaVersion_ = 0;
    std::optional<Number> duration_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("identifier", identifier_), NQV_MODEL_FIELD("asset", asset_),
                     NQV_MODEL_FIELD("ownerOfferingTkey", ownerOfferingTkey_), NQV_MODEL_FIELD("type", type_),
                     NQV_MODEL_FIELD("mediaVersion", mediaVersion_), NQV_MODEL_FIELD("duration", duration_))
};

using VideoAssetPtr = std::shared_ptr<const VideoAsset>;

}  // namespace nqv
