#include "Classes/Views/RemoteImageView+Fade.hpp"

namespace nqv {

void setURL(platform::ui::RemoteImageView& view, const std::optional<std::string>& url, double fadeIn, double cachedFade,
            double fadeOut) {
    if (!url || url->empty()) {
        view.cancelImageLoads();
        view.setCrossfadeDuration(fadeOut);
        view.setImage(nullptr);
        view.setURL(std::nullopt);
        return;
    }
    // Both remaining cases go through the view's own URL, which cancels a load still running for
    // an earlier URL, so that it cannot replace the image shown now.
    view.setCrossfadeDuration(view.loader()->cachedImage(*url) ? cachedFade : fadeIn);
    view.setURL(*url);
}

}  // namespace nqv
