#pragma once
// One stream as a player plays it. Its asset is read when the item is put into a player; then
// every key URI of the stream becomes a key request handed to the asset's resource loader
// delegate, and the item is ready only when each has been finished with data. A playlist that
// cannot be read, a declined request or one finished with an error fails the item: `error` is set
// first, then `status` turns Failed.
//
// Time is the main run loop's clock: while ready, the current time moves by the player's rate ×
// elapsed seconds, from 0 or from where the last seek landed. Reaching the end sets the time to
// the duration, tells the played-to-end observers and stops the player (rate 0). Seeks land on a
// segment start within the tolerances (else on the target) and complete on the main queue; a
// later seek or leaving the player completes a pending one with finished = false. A seek before
// the item is ready lands when it becomes ready.
//
// Main queue only (key requests aside, which run on the delegate queue). Holds its asset; its
// player is held weakly.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "Platform/AV/URLAsset.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Reactive/Property.hpp"

namespace platform::av {

enum class PlayerItemStatus { Unknown, ReadyToPlay, Failed };
inline constexpr double kTimeInfinity = std::numeric_limits<double>::infinity();

class Player;

class PlayerItem : public std::enable_shared_from_this<PlayerItem> {
public:
    using SeekCompletion = std::function<void(bool finished)>;

    static std::shared_ptr<PlayerItem> make(URLAssetPtr asset);
    virtual ~PlayerItem();

    const URLAssetPtr& asset() const { return asset_; }
    const Property<PlayerItemStatus>& status() const { return status_; }
    const Property<ErrorPtr>& error() const { return error_; }

    // Seconds; 0 before the item is ready (or where a pending seek will land once it is).
    double currentTime() const;
    // Seconds; NaN until ready and for a stream without an end.
    double duration() const;

    void seekToTime(double seconds, double toleranceBefore, double toleranceAfter, SeekCompletion completion);
    void seekToTime(double seconds, SeekCompletion completion) {
        seekToTime(seconds, kTimeInfinity, kTimeInfinity, std::move(completion));
    }

    // `option` null shows no option of the group (subtitles off); an option of another group is ignored.
    void selectMediaOption(const MediaSelectionOptionPtr& option, const MediaSelectionGroupPtr& group);
    MediaSelectionOptionPtr selectedMediaOption(const MediaSelectionGroupPtr& group) const;

    // Called each time the item has played to its end.
    Subscription observePlayedToEnd(std::function<void()> observer);

    // The player's side (Player only).
    void attachToPlayer(const std::shared_ptr<Player>& player);
    void detachFromPlayer();
    void playerRateChanged(float rate);

protected:
    explicit PlayerItem(URLAssetPtr asset) : asset_(std::move(asset)) {}

private:
    struct PendingSeek {
        double target = 0;
        double toleranceBefore = 0;
        double toleranceAfter = 0;
        SeekCompletion completion;
        std::uint64_t serial = 0;
    };

    void startLoading();
    void requestKeys();
    void keyRequestSettled(LoadingRequest::State state, ErrorPtr error);
    void fail(ErrorPtr error);
    void becomeReady();
    double landingFor(double target, double toleranceBefore, double toleranceAfter) const;
    void interruptPendingSeek();
    void landPendingSeek();
    void completeSeek(std::uint64_t serial);
    void rebase(double position);
    void scheduleBoundary();
    void reachBoundary();

    URLAssetPtr asset_;
    std::weak_ptr<Player> player_;
    Property<PlayerItemStatus> status_{PlayerItemStatus::Unknown};
    Property<ErrorPtr> error_;
    bool loadingStarted_ = false;
    std::size_t keysOutstanding_ = 0;

    double position_ = 0;
    double clockBase_ = 0;
    float rate_ = 0;
    RunLoop::TimerToken boundaryTimer_ = 0;

    std::optional<PendingSeek> pendingSeek_;
    std::uint64_t seekSerial_ = 0;

    std::map<const MediaSelectionGroup*, MediaSelectionOptionPtr> selections_;
    Property<std::uint64_t> playedToEndCount_{0};
};
using PlayerItemPtr = std::shared_ptr<PlayerItem>;

}  // namespace platform::av
