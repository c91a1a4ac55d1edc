#pragma once
// The video screen as the shell presents it: the root gives it, in order, its video delegate and
// delegate, the context, then either the item, the preview flag and the metrics details, or the
// preview flag, an asset view model and the metrics details; the screen calls dismissVideo on its
// video delegate when the viewer closes it.
//
// This first form plays nothing: it shows what it was asked to play and a "Close" button. The
// playback work gives it the player. Main thread only; the video delegate is held weakly.

#include <memory>

#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Foundation/Device.hpp"

namespace nqv {

class VideoAssetViewModel;
class VideoMetricsDetails;

// The owner of a presented video screen.
class WEVVideoViewControllerDelegate {
public:
    virtual ~WEVVideoViewControllerDelegate() = default;
    virtual void dismissVideo() = 0;
};

class WEVVideoViewController : public WEVViewController {
public:
    // The phone or the tablet layout; another idiom fails "You must supply a valid device type".
    static std::shared_ptr<WEVVideoViewController> videoViewControllerForDevice(platform::UserInterfaceIdiom idiom);

    std::string className() const override { return "WEVVideoViewController"; }

    std::shared_ptr<WEVVideoViewControllerDelegate> videoDelegate() const { return videoDelegate_.lock(); }
    void setVideoDelegate(std::weak_ptr<WEVVideoViewControllerDelegate> delegate) { videoDelegate_ = std::move(delegate); }
    bool isPreview() const { return isPreview_; }
    void setIsPreview(bool preview) { isPreview_ = preview; }
    const std::shared_ptr<VideoMetricsDetails>& metricsDetails() const { return metricsDetails_; }
    void setMetricsDetails(std::shared_ptr<VideoMetricsDetails> details) { metricsDetails_ = std::move(details); }
    const std::shared_ptr<VideoAssetViewModel>& videoAssetViewModel() const { return videoAssetViewModel_; }
    void setVideoAssetViewModel(std::shared_ptr<VideoAssetViewModel> model) { videoAssetViewModel_ = std::move(model); }
    platform::UserInterfaceIdiom idiom() const { return idiom_; }

    void viewDidLoad() override;

private:
    std::weak_ptr<WEVVideoViewControllerDelegate> videoDelegate_;
    bool isPreview_ = false;
    std::shared_ptr<VideoMetricsDetails> metricsDetails_;
    std::shared_ptr<VideoAssetViewModel> videoAssetViewModel_;
    platform::UserInterfaceIdiom idiom_ = platform::UserInterfaceIdiom::Phone;
};

}  // namespace nqv
