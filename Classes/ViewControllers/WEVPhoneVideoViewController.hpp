#pragma once
// The player screen's phone layout: a large play/pause touch area in the middle, the skip buttons
// at the screen's vertical centre near its sides, the titles, route and cast buttons in the top
// bar, the time labels around the seek bar and the option-menu button in the bottom bar.
// Main thread only.

#include "Classes/ViewControllers/WEVVideoViewController.hpp"

namespace nqv {

class WEVPhoneVideoViewController : public WEVVideoViewController {
public:
    WEVPhoneVideoViewController() = default;
    std::string className() const override { return "WEVPhoneVideoViewController"; }
    void viewDidLoad() override;
};

}  // namespace nqv
