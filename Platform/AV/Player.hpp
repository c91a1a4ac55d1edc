#pragma once
// The player: plays its current item at its rate on the main run loop's clock. `play` is rate 1,
// `pause` rate 0; a negative rate runs the time back to the start. Replacing the current item
// interrupts the old item's pending seeks and starts loading the new one. The item's end sets
// the rate to 0. The closed-caption display and external playback (AirPlay) are flags the
// application sets; `externalPlaybackActive` is what the route reports (tests set it).
//
// Main queue only. Owns its current item; observable values are Properties.

#include <memory>

#include "Platform/AV/PlayerItem.hpp"
#include "Platform/AV/PlayerObservable.hpp"

namespace platform::av {

class Player : public PlayerObservable, public std::enable_shared_from_this<Player> {
public:
    static std::shared_ptr<Player> make();
    ~Player() override;

    const Property<PlayerItemPtr>& currentItem() const { return currentItem_; }
    void replaceCurrentItemWithPlayerItem(PlayerItemPtr item);

    const Property<float>& rateProperty() const { return rate_; }
    void setRate(float rate);
    void play() { setRate(1); }
    void pause() { setRate(0); }
    // Set when the player as a whole can no longer play.
    const Property<ErrorPtr>& error() const { return error_; }
    void setErrorForTesting(ErrorPtr error) { error_.set(std::move(error)); }

    void seekToTime(double seconds, double toleranceBefore, double toleranceAfter, PlayerItem::SeekCompletion completion);

    void setClosedCaptionDisplayEnabled(bool enabled) { closedCaptionDisplayEnabled_ = enabled; }
    void setAllowsExternalPlayback(bool allows) { allowsExternalPlayback_ = allows; }
    bool allowsExternalPlayback() const { return allowsExternalPlayback_; }
    void setExternalPlaybackActiveForTesting(bool active) { externalPlaybackActive_ = active; }

    // PlayerObservable
    float rate() const override { return rate_.value(); }
    bool hasCurrentItem() const override { return currentItem_.value() != nullptr; }
    double currentTime() const override;
    double duration() const override;
    std::optional<std::string> currentItemURL() const override;
    bool isExternalPlaybackActive() const override { return externalPlaybackActive_; }
    bool isClosedCaptionDisplayEnabled() const override { return closedCaptionDisplayEnabled_; }

    // The item's side: it reached an end.
    void itemReachedEnd(PlayerItem& item);

private:
    Player() = default;

    Property<PlayerItemPtr> currentItem_;
    Property<float> rate_{0};
    Property<ErrorPtr> error_;
    bool closedCaptionDisplayEnabled_ = false;
    bool allowsExternalPlayback_ = true;
    bool externalPlaybackActive_ = false;
};
using PlayerPtr = std::shared_ptr<Player>;

// Shows a player's picture in a view's layer; here it only keeps the player.
class PlayerLayer {
public:
    const PlayerPtr& player() const { return player_; }
    void setPlayer(PlayerPtr player) { player_ = std::move(player); }

private:
    PlayerPtr player_;
};

}  // namespace platform::av
