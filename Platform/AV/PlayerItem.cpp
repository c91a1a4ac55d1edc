/*
 * Runs one item's life: loading the asset, collecting keys, becoming ready or failed, keeping a
 * clock and landing seeks. Loading starts on the first attach. The asset's callback leads to
 * requestKeys, each request settles back on the main queue, and the last successful one calls
 * becomeReady. Time is kept as a position plus the run-loop instant it was set (rebase), advanced
 * by rate_. Every rate or position change re-arms a single boundary timer for the end or the
 * start. Status leaves Unknown only once, so fail and becomeReady ignore any later call.
 */
#include "Platform/AV/PlayerItem.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/AV/Player.hpp"

namespace platform::av {

std::shared_ptr<PlayerItem> PlayerItem::make(URLAssetPtr asset) {
    return std::shared_ptr<PlayerItem>(new PlayerItem(std::move(asset)));
}

PlayerItem::~PlayerItem() {
    if (boundaryTimer_) RunLoop::main().cancelScheduled(boundaryTimer_);
}

double PlayerItem::duration() const {
    if (status_.value() != PlayerItemStatus::ReadyToPlay) return std::numeric_limits<double>::quiet_NaN();
    return asset_->duration();
}

double PlayerItem::currentTime() const {
    if (status_.value() != PlayerItemStatus::ReadyToPlay) return 0;
    // Example: position 10, rate 2 and 3 s since the rebase give 16. The result is clamped to 0
    // and, when the duration is finite, to the duration.
    double time = position_ + double(rate_) * (RunLoop::main().now() - clockBase_);
    time = std::max(time, 0.0);
    double end = duration();
    if (std::isfinite(end)) time = std::min(time, end);
    return time;
}

void PlayerItem::attachToPlayer(const std::shared_ptr<Player>& player) {
    player_ = player;
    startLoading();
}

void PlayerItem::detachFromPlayer() {
    // Rate 0 freezes the time where it stands and cancels the boundary timer.
    playerRateChanged(0);
    interruptPendingSeek();
    player_.reset();
}

void PlayerItem::playerRateChanged(float rate) {
    // Freezes the time reached at the old rate before the new rate applies; before ready there is
    // no time to keep.
    if (status_.value() == PlayerItemStatus::ReadyToPlay) rebase(currentTime());
    rate_ = rate;
    scheduleBoundary();
}

void PlayerItem::startLoading() {
    // Loading runs once per item, even if the item is attached again.
    if (loadingStarted_) return;
    loadingStarted_ = true;
    std::weak_ptr<PlayerItem> weakSelf = weak_from_this();
    // Weak capture: an item released before the asset answers is neither kept alive nor touched.
    asset_->loadValues([weakSelf](ErrorPtr error) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (error) return self->fail(error);
        self->requestKeys();
    });
}

void PlayerItem::requestKeys() {
    const auto& keys = asset_->keyURIs();
    // A stream without keys is ready as soon as its values load.
    if (keys.empty()) return becomeReady();
    auto delegate = asset_->resourceLoader().delegate();
    // With no delegate no key can ever arrive, so the item fails with a declined-key error.
    if (!delegate) return fail(makeMediaError(kMediaErrorKeyDeclined, "The stream's keys could not be loaded."));
    auto queue = asset_->resourceLoader().delegateQueue();
    if (!queue) queue = DispatchQueue::main();
    // Counted down in keyRequestSettled; readiness waits for all of them.
    keysOutstanding_ = keys.size();
    std::weak_ptr<PlayerItem> weakSelf = weak_from_this();
    for (const auto& uri : keys) {
        auto request = std::make_shared<LoadingRequest>(uri, [weakSelf](LoadingRequest::State state, ErrorPtr error) {
            // Requests finish on any queue; the item changes on the main one.
            DispatchQueue::main()->async([weakSelf, state, error] {
                if (auto self = weakSelf.lock()) self->keyRequestSettled(state, error);
            });
        });
        // The asset keeps its loader alive while the delegate looks at the request.
        queue->async([asset = asset_, delegate, request] {
            // A delegate that does not take the request declines it at once, and that fails the
            // item.
            if (!delegate->shouldWaitForLoadingOfRequestedResource(asset->resourceLoader(), request)) {
                request->finishLoadingWithError(makeMediaError(kMediaErrorKeyDeclined, "The stream's keys could not be loaded."));
            }
        });
    }
}

void PlayerItem::keyRequestSettled(LoadingRequest::State state, ErrorPtr error) {
    // Answers that arrive after the item failed or became ready are ignored. The first failure
    // fails the item.
    if (status_.value() != PlayerItemStatus::Unknown) return;
    if (state == LoadingRequest::State::Failed) return fail(error);
    // The > 0 check keeps the counter from wrapping if more answers arrive than were requested.
    if (keysOutstanding_ > 0 && --keysOutstanding_ == 0) becomeReady();
}

void PlayerItem::fail(ErrorPtr error) {
    if (status_.value() != PlayerItemStatus::Unknown) return;
    // The error is set before the status, so observers of Failed can read it.
    error_.set(std::move(error));
    status_.set(PlayerItemStatus::Failed);
    interruptPendingSeek();
}

void PlayerItem::becomeReady() {
    if (status_.value() != PlayerItemStatus::Unknown) return;
    // A seek asked before the segments were known lands now, before anyone hears of readiness, so
    // that a ready item reports where it starts.
    rebase(pendingSeek_ ? landingFor(pendingSeek_->target, pendingSeek_->toleranceBefore, pendingSeek_->toleranceAfter) : 0);
    // The pending seek still goes through landPendingSeek below, which rebases to the same landing
    // and queues the completion.
    status_.set(PlayerItemStatus::ReadyToPlay);
    if (pendingSeek_) landPendingSeek();
    scheduleBoundary();
}

double PlayerItem::landingFor(double target, double toleranceBefore, double toleranceAfter) const {
    (void)toleranceAfter;
    // A target past a finite end lands at the end, and a negative one lands at 0. toleranceAfter
    // is never consulted.
    double end = asset_->duration();
    if (std::isfinite(end)) target = std::min(target, end);
    target = std::max(target, 0.0);
    // The latest segment start at or before the target that the tolerance allows: a key frame.
    const auto& starts = asset_->segmentStarts();
    // Example: starts 0, 4 and 8, target 9.5, toleranceBefore 2. upper_bound points past 8, and
    // 9.5 − 8 = 1.5 ≤ 2, so it lands on 8. With a tolerance of 1 it lands on 9.5.
    auto after = std::upper_bound(starts.begin(), starts.end(), target);
    if (after != starts.begin()) {
        double keyFrame = *std::prev(after);
        if (target - keyFrame <= toleranceBefore) return keyFrame;
    }
    return target;
}

void PlayerItem::seekToTime(double seconds, double toleranceBefore, double toleranceAfter, SeekCompletion completion) {
    // Any earlier seek completes with false before this one is recorded.
    interruptPendingSeek();
    if (std::isnan(seconds) || status_.value() == PlayerItemStatus::Failed) {
        if (completion) DispatchQueue::main()->async([completion = std::move(completion)] { completion(false); });
        return;
    }
    // Negative tolerances count as 0. The serial ties the queued completion to this seek only.
    pendingSeek_ = PendingSeek{seconds, std::max(toleranceBefore, 0.0), std::max(toleranceAfter, 0.0),
                               std::move(completion), ++seekSerial_};
    // Before the item is ready, the seek waits for becomeReady.
    if (status_.value() == PlayerItemStatus::ReadyToPlay) landPendingSeek();
}

void PlayerItem::landPendingSeek() {
    rebase(landingFor(pendingSeek_->target, pendingSeek_->toleranceBefore, pendingSeek_->toleranceAfter));
    scheduleBoundary();
    std::weak_ptr<PlayerItem> weakSelf = weak_from_this();
    // The completion is queued, never called inside seekToTime. If a newer seek takes over
    // meanwhile, its serial differs and this one is dropped.
    DispatchQueue::main()->async([weakSelf, serial = pendingSeek_->serial] {
        if (auto self = weakSelf.lock()) self->completeSeek(serial);
    });
}

void PlayerItem::completeSeek(std::uint64_t serial) {
    if (!pendingSeek_ || pendingSeek_->serial != serial) return;
    auto completion = std::move(pendingSeek_->completion);
    pendingSeek_.reset();
    // The seek is cleared before the completion runs, so a completion that seeks again starts
    // fresh.
    if (completion) completion(true);
}

void PlayerItem::interruptPendingSeek() {
    if (!pendingSeek_) return;
    auto completion = std::move(pendingSeek_->completion);
    pendingSeek_.reset();
    if (completion) DispatchQueue::main()->async([completion = std::move(completion)] { completion(false); });
}

void PlayerItem::rebase(double position) {
    position_ = position;
    clockBase_ = RunLoop::main().now();
}

void PlayerItem::scheduleBoundary() {
    if (boundaryTimer_) {
        RunLoop::main().cancelScheduled(boundaryTimer_);
        boundaryTimer_ = 0;
    }
    // There is nothing to reach when the item is not ready or is paused.
    if (status_.value() != PlayerItemStatus::ReadyToPlay || rate_ == 0) return;
    double delay;
    if (rate_ > 0) {
        double end = duration();
        if (!std::isfinite(end) || position_ >= end) return;
        // Example: duration 60, position 45 and rate 1.5 give a timer in 10 s. A stream without a
        // finite end never gets a timer.
        delay = (end - position_) / rate_;
    } else {
        if (position_ <= 0) return;
        // Played backwards, the timer fires when the time reaches 0.
        delay = position_ / -rate_;
    }
    std::weak_ptr<PlayerItem> weakSelf = weak_from_this();
    boundaryTimer_ = RunLoop::main().schedule(delay, [weakSelf] {
        if (auto self = weakSelf.lock()) self->reachBoundary();
    });
}

void PlayerItem::reachBoundary() {
    boundaryTimer_ = 0;
    const bool atEnd = rate_ > 0;
    // Pins the time to the boundary and stops the item before the player is told, so rate 0 is
    // already in effect.
    rebase(atEnd ? duration() : 0);
    rate_ = 0;
    if (auto player = player_.lock()) player->itemReachedEnd(*this);
    // Only an end reached while playing forward counts; reaching 0 backwards just stops.
    if (atEnd) playedToEndCount_.set(playedToEndCount_.value() + 1);
}

Subscription PlayerItem::observePlayedToEnd(std::function<void()> observer) {
    // Shared, so the flag survives copies of the observer.
    auto initial = std::make_shared<bool>(true);
    return playedToEndCount_.observe([initial, observer = std::move(observer)](const std::uint64_t&) {
        // The first delivery is the count so far, not an end.
        if (std::exchange(*initial, false)) return;
        observer();
    });
}

void PlayerItem::selectMediaOption(const MediaSelectionOptionPtr& option, const MediaSelectionGroupPtr& group) {
    if (!group) return;
    // An option must belong to the group, compared by pointer. A null option needs a group that
    // allows an empty selection. A rejected call keeps the previous choice.
    if (option && std::find(group->options.begin(), group->options.end(), option) == group->options.end()) return;
    if (!option && !group->allowsEmptySelection) return;
    // Keyed by the group's address, so only the same group object finds this choice again.
    selections_[group.get()] = option;
}

MediaSelectionOptionPtr PlayerItem::selectedMediaOption(const MediaSelectionGroupPtr& group) const {
    if (!group) return nullptr;
    if (auto found = selections_.find(group.get()); found != selections_.end()) return found->second;
    // With no choice made, an audible group plays its default option. A legible group shows that
    // option only when it is marked default, and otherwise shows nothing.
    if (group->defaultOption && (!group->allowsEmptySelection || group->defaultOption->isDefault)) {
        return group->defaultOption;
    }
    return nullptr;
}

}  // namespace platform::av
