#pragma once
// The application's image fetcher: remote images of the catalogue come over HTTP(S) through a
// session of their own (no cookies go with them), are decoded off the main thread and handed to
// the shared image loader on the main queue.

#include <memory>

#include "Platform/UIKit/ImageLoader.hpp"

namespace nqv {

// The fetcher for `URLImageLoader`: a data task per URL, cancelled (on the main queue) with the
// returned function, after which it never answers. Replies that are not 2xx, or whose bytes hold
// no image, complete with an error.
platform::ui::URLImageLoader::Fetcher makeRemoteImageFetcher();

}  // namespace nqv
