#pragma once
// What playback needs of the application context: the video-quality monitor, new playback
// records (a media-version switch asks for one), the signed-in viewer's profile for monitoring,
// and where the alerts of layers without screens go. The context side implements it over
// ApplicationContext, holding the context weakly. Main queue, except `loadFPSVideo`, which any
// queue may call.

#include <memory>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Session/AlertPresenter.hpp"

namespace nqv {

class NQVFPSVideoDataModel;
class VideoAssetDataModel;
class VideoQualityMonitor;

class PlaybackContext {
public:
    virtual ~PlaybackContext() = default;

    virtual std::shared_ptr<VideoQualityMonitor> videoQualityMonitor() const = 0;
    virtual Promise<std::shared_ptr<NQVFPSVideoDataModel>> loadFPSVideo(
        const std::shared_ptr<const VideoAssetDataModel>& model, bool preview) = 0;
    virtual AlertPresenterPtr alertPresenter() const = 0;
};

using PlaybackContextPtr = std::shared_ptr<PlaybackContext>;

}  // namespace nqv
