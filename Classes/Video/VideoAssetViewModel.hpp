#pragma once
// The playable videos of one feature: the current full-length video, the preview, the language
// versions (media versions) on offer, and the switch to another version. Shared by whatever shows
// or plays the same feature (the details page hands its own to the play request, and the player
// screen, the playback view model and the option menu keep it), so a version chosen in one place
// is the one every holder plays.
//
// Content models are immutable, so the choice lives here: a switch makes a copy of the feature
// whose current video is the chosen one, keeps it as `assetDataModel` and tells the observers of
// `videoAsset`. Main queue only; no asynchronous work.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

inline constexpr std::int64_t kMediaVersionEnglish = 0;
inline constexpr std::int64_t kMediaVersionSpanish = 1;

class VideoAssetViewModel {
public:
    // `initWithFeature:`: keeps the feature; loads and copies nothing.
    explicit VideoAssetViewModel(std::shared_ptr<const VideoAssetDataModel> assetDataModel);
    virtual ~VideoAssetViewModel() = default;

    const std::shared_ptr<const VideoAssetDataModel>& assetDataModel() const { return assetDataModel_; }
    // The current full-length video, or null; observable.
    std::shared_ptr<const VideoAsset> videoAsset() const { return videoAsset_.value(); }
    const platform::Property<std::shared_ptr<const VideoAsset>>& videoAssetProperty() const { return videoAsset_; }
    std::shared_ptr<const VideoAsset> previewViewAsset() const;

    // The display names of the versions of that type, each once, in order of first occurrence.
    std::vector<std::string> avaliableMediaVersionDisplayNamesForAssetType(const std::optional<std::string>& type) const;
    // "English" for 0, "Spanish" for 1 (from the string table); another value fails
    // "Unknown media version".
    static std::string displayNameForMediaVersion(std::int64_t mediaVersion);
    // 1 for the Spanish display name, 0 for anything else.
    static std::int64_t mediaVersionForDisplayValue(const std::string& displayName);

    // The first video of that type and version becomes current (null when none matches).
    void setVideoForType(const std::optional<std::string>& type, std::int64_t mediaVersion);

private:
    std::shared_ptr<const VideoAssetDataModel> assetDataModel_;
    platform::Property<std::shared_ptr<const VideoAsset>> videoAsset_;
};

}  // namespace nqv
