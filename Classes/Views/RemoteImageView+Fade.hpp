#pragma once
// Shows the image at a URL on a remote image view with a cross-fade chosen by case: `fadeOut`
// when the URL is none (the view's loads are cancelled and its image and URL cleared),
// `cachedFade` when the loader's cache holds the image (shown at once, no load), `fadeIn` when it
// must be loaded. Main thread only.

#include <optional>
#include <string>

#include "Platform/UIKit/RemoteImageView.hpp"

namespace nqv {

void setURL(platform::ui::RemoteImageView& view, const std::optional<std::string>& url, double fadeIn, double cachedFade,
            double fadeOut);

}  // namespace nqv
