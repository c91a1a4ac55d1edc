#pragma once
// An image view that shows the image at a URL. Setting the URL first cancels this view's loads;
// an image the loader's cache holds for the URL shows at once, otherwise the placeholder (or
// nothing) shows while the loader fetches it, and the image replaces it when it arrives, cross-faded
// over crossfadeDuration (0: at once). A result for a URL the view no longer shows is dropped.
// Setting no URL clears the image. Cells cancel loads when they are reused by setting no URL or by
// cancelImageLoads. The loader is the shared one unless set. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Error.hpp"
#include "Platform/UIKit/ImageLoader.hpp"
#include "Platform/UIKit/ImageView.hpp"

namespace platform::ui {

class RemoteImageView : public ImageView {
public:
    static constexpr double kDefaultCrossfadeDuration = 0.25;

    RemoteImageView();
    explicit RemoteImageView(const Rect& frame);
    ~RemoteImageView() override;

    std::string className() const override { return "RemoteImageView"; }

    const std::optional<std::string>& url() const { return url_; }
    void setURL(std::optional<std::string> url);
    double crossfadeDuration() const { return crossfadeDuration_; }
    void setCrossfadeDuration(double seconds) { crossfadeDuration_ = seconds; }
    const std::shared_ptr<const Image>& placeholderImage() const { return placeholder_; }
    void setPlaceholderImage(std::shared_ptr<const Image> image) { placeholder_ = std::move(image); }

    void cancelImageLoads();
    bool isLoading() const { return loading_; }
    // The error of the last load that failed, cleared by the next URL.
    const ErrorPtr& lastError() const { return lastError_; }
    // Told after each image the view takes for its URL: true when it came from the cache.
    void setImageHandler(std::function<void(RemoteImageView&, bool fromCache)> handler) { handler_ = std::move(handler); }

    std::shared_ptr<ImageLoader> loader() const;
    void setLoader(std::shared_ptr<ImageLoader> loader) { loader_ = std::move(loader); }

    void describeFields(std::vector<std::string>& fields) const override;

private:
    void show(std::shared_ptr<const Image> image, bool crossfade);

    std::optional<std::string> url_;
    double crossfadeDuration_ = kDefaultCrossfadeDuration;
    std::shared_ptr<const Image> placeholder_;
    std::shared_ptr<ImageLoader> loader_;
    std::function<void(RemoteImageView&, bool)> handler_;
    ErrorPtr lastError_;
    bool loading_ = false;
};

}  // namespace platform::ui
