#pragma once
// The wrapper of one system player for one playback: loads an item and settles a promise when it
// is ready (with the player's current item) or has failed (with the first error of the player,
// the item's error or the item's failed status); later outcomes change nothing. Play, pause,
// stop, a seek by normalized position (0 start, 1 end) that may land early but never late, and
// the time, duration and rate. The player comes from a factory (AVPlayerFactory).
//
// Main queue. Owns its player and item while loaded; `stop` ends the observations and drops both.
// Releasing a wrapper cancels a pending load.

#include <memory>

#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/AV/Player.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace nqv {

class AVPlayerFactory {
public:
    virtual ~AVPlayerFactory() = default;
    virtual Promise<platform::av::PlayerPtr> createPlayer() = 0;
};

// Makes plain players; one shared instance.
class NQVAVPlayerFactory : public AVPlayerFactory {
public:
    static std::shared_ptr<NQVAVPlayerFactory> sharedFactory();
    Promise<platform::av::PlayerPtr> createPlayer() override;
};

class NQVAVVideoPlayer : public std::enable_shared_from_this<NQVAVVideoPlayer> {
public:
    static Promise<std::shared_ptr<NQVAVVideoPlayer>> loadVideoWithItem(platform::av::PlayerItemPtr item);
    // Needs a factory ("Invalid parameter not satisfying: factory").
    static std::shared_ptr<NQVAVVideoPlayer> initWithFactory(std::shared_ptr<AVPlayerFactory> factory);
    ~NQVAVVideoPlayer();

    Promise<platform::av::PlayerItemPtr> loadItem(platform::av::PlayerItemPtr item);
    void play();
    void pause();
    void stop();

    const platform::av::PlayerPtr& player() const { return player_; }
    const platform::av::PlayerItemPtr& playerItem() const { return playerItem_; }
    bool playing() const { return rate() > 0; }
    float rate() const { return player_ ? player_->rate() : 0; }
    // Seconds; NaN without an item.
    double currentTime() const;
    // Seconds; NaN without an item and while the duration is unknown or indefinite.
    double duration() const;
    double normalizedPosition() const { return currentTime() / duration(); }
    // Rejected with the cancellation error when a later seek or a new item interrupts it.
    Promise<None> seekToNormalizedPosition(double position);

private:
    explicit NQVAVVideoPlayer(std::shared_ptr<AVPlayerFactory> factory) : factory_(std::move(factory)) {}
    void attach(const platform::av::PlayerPtr& player, const platform::av::PlayerItemPtr& item);
    void settle(platform::ErrorPtr error);

    std::shared_ptr<AVPlayerFactory> factory_;
    platform::av::PlayerPtr player_;
    platform::av::PlayerItemPtr playerItem_;
    std::optional<PromiseProvider<platform::av::PlayerItemPtr>> loadVideoPromise_;
    platform::Subscription playerErrorObservation_;
    platform::Subscription itemErrorObservation_;
    platform::Subscription itemStatusObservation_;
};

using NQVAVVideoPlayerPtr = std::shared_ptr<NQVAVVideoPlayer>;

}  // namespace nqv
