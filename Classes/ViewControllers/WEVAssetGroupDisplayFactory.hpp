#pragma once
// Chooses the presenter of an item's asset list from its view-type parameters: the horizontal
// row when the scroll direction is horizontal (the default), else the table with A-Z sections and
// the index when "showIndex" is on, else the plain table. No parameters count as vertical without
// an index. Main thread only.

#include <memory>

#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/ViewControllers/WEVAssetGroupDisplayProtocol.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"

namespace nqv {

class WEVAssetGroupDisplayFactory {
public:
    WEVAssetGroupDisplayFactory() = delete;

    // A new presenter, not yet configured: a screen that implements the presenter interface.
    static std::shared_ptr<WEVViewController> displayDelegateFor(const std::shared_ptr<const ViewTypeParameters>& parameters);
};

}  // namespace nqv
