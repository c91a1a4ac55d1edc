/*
 * Shows the image for a URL, either taken at once from the loader's cache or fetched with loads
 * tagged by this view's identifier, so all of them can be cancelled together. Each load's callback
 * first checks that the view still exists and still wants the same URL. It then shows the image,
 * cross-fading when the duration is above zero, and tells the handler.
 */
#include "Platform/UIKit/RemoteImageView.hpp"

#include <fmt/format.h>

#include "Platform/UIKit/Animation.hpp"

namespace platform::ui {

RemoteImageView::RemoteImageView() = default;

RemoteImageView::RemoteImageView(const Rect& frame) : ImageView(frame) {}

RemoteImageView::~RemoteImageView() {
    // The loader may outlive the view: its callbacks for this view go with it.
    if (loading_) loader()->cancelLoadsForTarget(identifier());
}

// The choice is made on every call, so a loader set later changes where later loads and cancels
// go.
std::shared_ptr<ImageLoader> RemoteImageView::loader() const { return loader_ ? loader_ : ImageLoader::shared(); }

void RemoteImageView::cancelImageLoads() {
    loader()->cancelLoadsForTarget(identifier());
    loading_ = false;
}

void RemoteImageView::setURL(std::optional<std::string> url) {
    // Old loads are cancelled and the error cleared before anything else, so lastError() only ever
    // describes the current URL.
    cancelImageLoads();
    url_ = std::move(url);
    lastError_.reset();
    if (!url_ || url_->empty()) {
        setImage(nullptr);
        return;
    }
    auto source = loader();
    if (auto cached = source->cachedImage(*url_)) {
        show(cached, false);
        if (handler_) handler_(*this, true);
        return;
    }
    setImage(placeholder_);
    loading_ = true;
    ViewLink self = link();
    // The callback keeps its own copy of the URL it asked for. Comparing that copy with url_ drops
    // results for a URL that has been replaced since, such as a reused cell's old image.
    std::string requested = *url_;
    source->load(requested, identifier(), [self, requested](std::shared_ptr<const Image> image, ErrorPtr error) {
        auto* view = static_cast<RemoteImageView*>(self.get());
        if (!view || view->url_ != requested) return;
        view->loading_ = false;
        if (!image) {
            // A failed load leaves the placeholder in place and sets no image. The handler is not
            // told.
            view->lastError_ = std::move(error);
            return;
        }
        view->show(std::move(image), view->crossfadeDuration_ > 0);
        if (view->handler_) view->handler_(*view, false);
    });
}

void RemoteImageView::show(std::shared_ptr<const Image> image, bool crossfade) {
    if (!crossfade) {
        setImage(std::move(image));
        return;
    }
    // The new image takes over at once; the cross-fade is recorded as an animation of the contents.
    animate(crossfadeDuration_, [&] {
        setImage(std::move(image));
        AnimationCenter::shared().noteChange(layer().identifier(), "contents", true, false);
    });
}

void RemoteImageView::describeFields(std::vector<std::string>& fields) const {
    ImageView::describeFields(fields);
    if (url_) fields.push_back(fmt::format("url=\"{}\"", *url_));
}

}  // namespace platform::ui
