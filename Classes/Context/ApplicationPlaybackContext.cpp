/*
 * Forwards each playback request to the application context. The weak reference is locked afresh
 * at every call, so this object never keeps the context alive between calls.
 */
#include "Classes/Context/ApplicationPlaybackContext.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Categories/NSError+NQV.hpp"

namespace nqv {

ApplicationPlaybackContext::ApplicationPlaybackContext(std::weak_ptr<ApplicationContext> context)
    : context_(std::move(context)) {}

std::shared_ptr<VideoQualityMonitor> ApplicationPlaybackContext::videoQualityMonitor() const {
    auto context = context_.lock();
    return context ? context->videoQualityMonitor() : nullptr;
}

Promise<std::shared_ptr<NQVFPSVideoDataModel>> ApplicationPlaybackContext::loadFPSVideo(
    const std::shared_ptr<const VideoAssetDataModel>& model, bool preview) {
    auto context = context_.lock();
    // A context that is already released rejects the load with the cancelled error rather than
    // fulfilling with a null model, so the caller's failure path settles it.
    if (!context) return Promise<std::shared_ptr<NQVFPSVideoDataModel>>::rejected(nqvErrorCanceled());
    return context->loadFPSVideo(model, preview);
}

AlertPresenterPtr ApplicationPlaybackContext::alertPresenter() const {
    auto context = context_.lock();
    return context ? context->alertPresenter() : nullptr;
}

}  // namespace nqv
