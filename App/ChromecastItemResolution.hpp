#pragma once
// The cast manager's item resolver for this application: the programme key of an asset-details
// message becomes the feature's item through the catalogue, and the item's titles come from its
// item view model (none for an item of a kind the view model does not load). Holds the context
// weakly.

#include <memory>

#include "Classes/Chromecast/ChromecastManager.hpp"

namespace nqv {

class ApplicationContext;

ChromecastItemResolver makeChromecastItemResolver(std::weak_ptr<ApplicationContext> context);

}  // namespace nqv
