#pragma once
// Every reply record class of the service, and their one-time registration by class name. The
// registration is an explicit call (made by the reply parser on its first use), so that it does
// not depend on which objects of the static library the linker keeps.

#include <vector>

#include "Classes/QXResponses/QXAbstractResponses.hpp"
#include "Classes/QXResponses/QXVideoPlaybackResponses.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXAssetDetailResponses.hpp"
#include "Classes/QXResponses/QXMediaResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Classes/QXResponses/QXNavigationMenuResponses.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"
#include "Classes/QXResponses/QXAdminProxyResponses.hpp"
#include "Classes/QXResponses/QXSearchResponses.hpp"
#include "Classes/QXResponses/QXLandingResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/QXResponses/QXErrorResponses.hpp"
#include "Classes/QXResponses/QXSeriesPassResponses.hpp"
#include "Classes/QXResponses/QXResponse.hpp"

namespace nqv {

// Registers every record class by its name, once per process (any thread; later calls wait for
// the first to finish).
void registerResponseClasses();

// The record classes of the service, the root first, in a fixed order.
const std::vector<const QXClass*>& responseClasses();

}  // namespace nqv
