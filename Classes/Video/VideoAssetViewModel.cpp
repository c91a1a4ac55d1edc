/*
 * Keeps one feature's content model and its current full-length video in step. A version switch
 * looks the video up in the feature's video list, replaces the model with a copy that names it,
 * and then publishes it through the observable property. The static helpers translate between
 * media-version numbers and the localized names shown in menus.
 */
#include "Classes/Video/VideoAssetViewModel.hpp"

#include <algorithm>

#include "Classes/DataModels/VideoList.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"

namespace nqv {

VideoAssetViewModel::VideoAssetViewModel(std::shared_ptr<const VideoAssetDataModel> assetDataModel)
    : assetDataModel_(std::move(assetDataModel)),
      videoAsset_(assetDataModel_ ? assetDataModel_->videoAsset() : nullptr) {}

std::shared_ptr<const VideoAsset> VideoAssetViewModel::previewViewAsset() const {
    return assetDataModel_ ? assetDataModel_->previewViewAsset() : nullptr;
}

std::vector<std::string> VideoAssetViewModel::avaliableMediaVersionDisplayNamesForAssetType(
    const std::optional<std::string>& type) const {
    std::vector<std::string> names;
    // No model or no video list gives an empty list of names.
    if (!assetDataModel_ || !assetDataModel_->videos()) return names;
    for (const auto& video : assetDataModel_->videos()->allAssetsOfType(type)) {
        if (!video) continue;
        auto name = displayNameForMediaVersion(video->mediaVersion());
        // The linear check keeps first-occurrence order; e.g. versions 0, 1, 0 give English,
        // Spanish.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

std::string VideoAssetViewModel::displayNameForMediaVersion(std::int64_t mediaVersion) {
    if (mediaVersion == kMediaVersionSpanish) return platform::localizedString("Spanish");
    if (mediaVersion != kMediaVersionEnglish) platform::preconditionFailure("Unknown media version");
    return platform::localizedString("English");
}

std::int64_t VideoAssetViewModel::mediaVersionForDisplayValue(const std::string& displayName) {
    // It compares against the localized Spanish name, so the names shown in the menu map back in
    // the current language.
    return displayName == displayNameForMediaVersion(kMediaVersionSpanish) ? kMediaVersionSpanish : kMediaVersionEnglish;
}

void VideoAssetViewModel::setVideoForType(const std::optional<std::string>& type, std::int64_t mediaVersion) {
    if (!assetDataModel_) return;
    auto video = assetDataModel_->videos() ? assetDataModel_->videos()->assetOfType(type, mediaVersion) : nullptr;
    // The model is replaced before the property is set, so an observer that reads assetDataModel
    // sees the copy with the new video.
    assetDataModel_ = assetDataModel_->copyWithVideoAsset(video);
    videoAsset_.set(video);
}

}  // namespace nqv
