#pragma once
// The player screen's tablet layout: play/pause, the skip buttons, the time labels and the seek
// bar in one row in the bottom bar, the seek bar 222 points in from each side; the titles, a
// volume slider with its icon, the route and cast buttons in the top bar.
// Main thread only.

#include "Classes/ViewControllers/WEVVideoViewController.hpp"

namespace nqv {

class WEVTabletVideoViewController : public WEVVideoViewController {
public:
    static constexpr double kSeekbarSideInset = 222;

    WEVTabletVideoViewController() = default;
    std::string className() const override { return "WEVTabletVideoViewController"; }
    void viewDidLoad() override;
};

}  // namespace nqv
