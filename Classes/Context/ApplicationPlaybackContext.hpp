#pragma once
// Playback's view of the application context: its video-quality monitor, its playback loads and
// its alert presenter. Holds the context weakly (the player screen does not own the context);
// once the context is gone it answers with nothing and loads reject. Main queue, except
// `loadFPSVideo` (any queue).

#include <memory>

#include "Classes/Video/PlaybackContext.hpp"

namespace nqv {

class ApplicationContext;

class ApplicationPlaybackContext final : public PlaybackContext {
public:
    explicit ApplicationPlaybackContext(std::weak_ptr<ApplicationContext> context);

    std::shared_ptr<VideoQualityMonitor> videoQualityMonitor() const override;
    Promise<std::shared_ptr<NQVFPSVideoDataModel>> loadFPSVideo(const std::shared_ptr<const VideoAssetDataModel>& model,
                                                                bool preview) override;
    AlertPresenterPtr alertPresenter() const override;

private:
    std::weak_ptr<ApplicationContext> context_;
};

}  // namespace nqv
