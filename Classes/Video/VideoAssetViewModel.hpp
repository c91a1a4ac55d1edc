#pragma once
// The view model of a loaded feature's playable assets, as the shell's play hand-off sees it: the
// feature's content model, whose item is what plays. The playback screens give it the media
// versions; the shell reads only the feature. Main thread only.

#include <memory>

#include "Classes/DataModels/VideoAssetDataModel.hpp"

namespace nqv {

class VideoAssetViewModel {
public:
    explicit VideoAssetViewModel(std::shared_ptr<const VideoAssetDataModel> assetDataModel)
        : assetDataModel_(std::move(assetDataModel)) {}
    virtual ~VideoAssetViewModel() = default;

    const std::shared_ptr<const VideoAssetDataModel>& assetDataModel() const { return assetDataModel_; }

private:
    std::shared_ptr<const VideoAssetDataModel> assetDataModel_;
};

}  // namespace nqv
