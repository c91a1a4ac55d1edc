#pragma once
// The view the player screen shows the picture in: its player layer draws the system player's
// output. `player` reads and writes the layer's player; the view keeps no state of its own.
// Main thread only.

#include "Platform/AV/Player.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class NQVVideoView : public platform::ui::View {
public:
    NQVVideoView();
    std::string className() const override { return "NQVVideoView"; }

    const platform::av::PlayerLayer& playerLayer() const { return playerLayer_; }
    const platform::av::PlayerPtr& player() const { return playerLayer_.player(); }
    void setPlayer(platform::av::PlayerPtr player) { playerLayer_.setPlayer(std::move(player)); }

private:
    platform::av::PlayerLayer playerLayer_;
};

}  // namespace nqv
