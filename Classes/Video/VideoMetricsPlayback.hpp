#pragma once
// What the playback metrics recorder reads of the playback view model, afresh at every sample:
// the platform player (rate, the current item's time and duration, external playback, captions)
// and the programme being played with its chosen full-length and preview videos. The playback
// view model implements it. Main thread only.

#include <memory>

namespace platform::av {
class PlayerObservable;
}

namespace nqv {

class VideoAsset;
class VideoAssetDataModel;

class VideoMetricsPlayback {
public:
    virtual ~VideoMetricsPlayback() = default;

    // The platform player of the current playback; null before it is made.
    virtual std::shared_ptr<platform::av::PlayerObservable> player() const = 0;
    // The content model of the programme being played.
    virtual std::shared_ptr<const VideoAssetDataModel> assetDataModel() const = 0;
    // The chosen full-length video and the chosen preview.
    virtual std::shared_ptr<const VideoAsset> videoAsset() const = 0;
    virtual std::shared_ptr<const VideoAsset> previewViewAsset() const = 0;
};

}  // namespace nqv
