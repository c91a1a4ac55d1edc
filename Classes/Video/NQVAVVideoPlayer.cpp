/*
 * Wraps one system player for one load, turning the first readiness or error into a single load
 * promise. `loadItem` records the item and asks the factory for a player, and `attach` continues
 * on the main queue. `attach` observes the player's error, the item's error and the item's status
 * before handing the item over, and each of these observations ends in `settle`. `stop` ends those
 * observations and drops the player and the item, after which the time and duration read NaN and
 * play and pause do nothing.
 */
#include "Classes/Video/NQVAVVideoPlayer.hpp"

#include <cmath>
#include <limits>

#include "Categories/NSError+NQV.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {

using platform::av::PlayerItemPtr;
using platform::av::PlayerItemStatus;
using platform::av::PlayerPtr;

std::shared_ptr<NQVAVPlayerFactory> NQVAVPlayerFactory::sharedFactory() {
    // The heap-allocated pointer is never destroyed, so the shared factory stays usable during
    // static destruction at exit, and the initialisation runs once even with concurrent callers.
    static const auto& factory = *new std::shared_ptr<NQVAVPlayerFactory>(std::make_shared<NQVAVPlayerFactory>());
    return factory;
}

Promise<PlayerPtr> NQVAVPlayerFactory::createPlayer() { return Promise<PlayerPtr>::fulfilled(platform::av::Player::make()); }

Promise<std::shared_ptr<NQVAVVideoPlayer>> NQVAVVideoPlayer::loadVideoWithItem(PlayerItemPtr item) {
    // Each call builds a fresh wrapper on the shared factory, and the promise yields that wrapper
    // rather than the loaded item.
    auto wrapper = initWithFactory(NQVAVPlayerFactory::sharedFactory());
    // The promise keeps the wrapper until the load has settled.
    return wrapper->loadItem(std::move(item)).then([wrapper](const PlayerItemPtr&) { return wrapper; });
}

std::shared_ptr<NQVAVVideoPlayer> NQVAVVideoPlayer::initWithFactory(std::shared_ptr<AVPlayerFactory> factory) {
    NQV_REQUIRE_PARAMETER(factory);
    // The constructor is private, so the object is built with `new`. Shared ownership is in place
    // from the start because `loadItem` and `attach` rely on `weak_from_this`.
    return std::shared_ptr<NQVAVVideoPlayer>(new NQVAVVideoPlayer(std::move(factory)));
}

NQVAVVideoPlayer::~NQVAVVideoPlayer() {
    // The weak captures in `loadItem` and `attach` find nothing once the wrapper is gone, so the
    // pending load is cancelled here rather than left waiting.
    if (loadVideoPromise_) loadVideoPromise_->cancel();
}

Promise<PlayerItemPtr> NQVAVVideoPlayer::loadItem(PlayerItemPtr item) {
    PromiseProvider<PlayerItemPtr> provider;
    // This replaces any earlier load's provider, so from here on `settle` reaches only the newest
    // load. Setting `playerItem_` now lets `attach` spot a player that arrives for an item a later
    // call has replaced.
    loadVideoPromise_ = provider;
    playerItem_ = item;
    std::weak_ptr<NQVAVVideoPlayer> weakSelf = weak_from_this();
    // The stand-in player lives on the main queue, so it is set up there.
    factory_->createPlayer().done(
        [weakSelf, item](const PlayerPtr& player) {
            if (auto self = weakSelf.lock()) self->attach(player, item);
        },
        [weakSelf](const platform::ErrorPtr& error) {
            if (auto self = weakSelf.lock()) self->settle(error);
        },
        platform::DispatchQueue::main());
    return provider.promise();
}

void NQVAVVideoPlayer::attach(const PlayerPtr& player, const PlayerItemPtr& item) {
    // The guard drops a null player, a null item, or a player made for an item that a later
    // `loadItem` replaced.
    if (!player || !item || item != playerItem_) return;
    player_ = player;
    std::weak_ptr<NQVAVVideoPlayer> weakSelf = weak_from_this();
    // In place before the item reaches the player, so that no change is missed.
    playerErrorObservation_ = player->error().observe([weakSelf](const platform::ErrorPtr& error) {
        if (auto self = weakSelf.lock(); self && error) self->settle(error);
    });
    std::weak_ptr<platform::av::PlayerItem> weakItem = item;
    itemErrorObservation_ = item->error().observe([weakSelf](const platform::ErrorPtr& error) {
        if (auto self = weakSelf.lock(); self && error) self->settle(error);
    });
    itemStatusObservation_ = item->status().observe([weakSelf, weakItem](const PlayerItemStatus& status) {
        auto self = weakSelf.lock();
        auto observed = weakItem.lock();
        if (!self || !observed) return;
        // `ReadyToPlay` fulfils the load, while `Failed` rejects it with whatever the item reports
        // as its error at that moment.
        if (status == PlayerItemStatus::ReadyToPlay) self->settle(nullptr);
        if (status == PlayerItemStatus::Failed) self->settle(observed->error().value());
    });
    player->replaceCurrentItemWithPlayerItem(item);
}

void NQVAVVideoPlayer::settle(platform::ErrorPtr error) {
    // Only the first outcome counts: with no load, or once its promise has left the initial state,
    // later errors and statuses return here.
    if (!loadVideoPromise_ || loadVideoPromise_->promiseState() != 0) return;
    if (error) {
        loadVideoPromise_->reject(std::move(error));
        return;
    }
    // The load resolves with the item the player holds when readiness arrives.
    loadVideoPromise_->fulfill(player_ ? player_->currentItem().value() : nullptr);
}

void NQVAVVideoPlayer::play() {
    if (player_) player_->play();
}

void NQVAVVideoPlayer::pause() {
    if (player_) player_->pause();
}

void NQVAVVideoPlayer::stop() {
    // The observations end before the item is detached from the player, so nothing the item
    // reports afterwards reaches `settle`.
    itemErrorObservation_.dispose();
    itemStatusObservation_.dispose();
    playerErrorObservation_.dispose();
    if (player_) player_->replaceCurrentItemWithPlayerItem(nullptr);
    player_.reset();
    playerItem_.reset();
}

double NQVAVVideoPlayer::currentTime() const {
    // It returns NaN rather than zero, so `normalizedPosition` is NaN and the finiteness check in
    // the seek rejects.
    if (!playerItem_) return std::numeric_limits<double>::quiet_NaN();
    return playerItem_->currentTime();
}

double NQVAVVideoPlayer::duration() const {
    if (!playerItem_) return std::numeric_limits<double>::quiet_NaN();
    return playerItem_->duration();
}

Promise<None> NQVAVVideoPlayer::seekToNormalizedPosition(double position) {
    // Whole seconds; the small allowance keeps a product like 0.4961 × 2580 from losing a second.
    const double target = std::floor(position * duration() + 1e-6);
    // Nowhere to go before the duration is known.
    if (!player_ || !std::isfinite(target)) return Promise<None>::rejected(nqvErrorCanceled());
    PromiseProvider<None> provider;
    // The tolerance is infinite before the target and zero after it, so the player may stop on an
    // earlier key frame but never past the target. For example, 0.5 of 2580 seconds asks for 1290
    // and may land a little before it. An interrupted seek reports false.
    player_->seekToTime(target, platform::av::kTimeInfinity, 0, [provider](bool finished) {
        if (finished) provider.fulfill();
        else provider.reject(nqvErrorCanceled());
    });
    return provider.promise();
}

}  // namespace nqv
